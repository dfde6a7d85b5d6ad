#include "measure/tone_fit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tavo {

namespace {

// Solves the m × m symmetric system g·u = r in place (u returned in r), scaling it to a unit
// diagonal first and pivoting; false when it is singular.
bool solve(std::vector<double>& g, std::vector<double>& r, int m) {
    std::vector<double> scale(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        const double d = g[static_cast<std::size_t>(i * m + i)];
        if (!(d > 0) || !std::isfinite(d)) return false;
        scale[static_cast<std::size_t>(i)] = 1 / std::sqrt(d);
    }
    auto at = [&](int i, int j) -> double& { return g[static_cast<std::size_t>(i * m + j)]; };
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j)
            at(i, j) *= scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)];
        r[static_cast<std::size_t>(i)] *= scale[static_cast<std::size_t>(i)];
    }
    for (int c = 0; c < m; ++c) {
        int pivot = c;
        for (int i = c + 1; i < m; ++i)
            if (std::abs(at(i, c)) > std::abs(at(pivot, c))) pivot = i;
        if (!(std::abs(at(pivot, c)) > 1e-13)) return false;
        if (pivot != c) {
            for (int j = 0; j < m; ++j) std::swap(at(c, j), at(pivot, j));
            std::swap(r[static_cast<std::size_t>(c)], r[static_cast<std::size_t>(pivot)]);
        }
        for (int i = c + 1; i < m; ++i) {
            const double k = at(i, c) / at(c, c);
            if (k == 0) continue;
            for (int j = c; j < m; ++j) at(i, j) -= k * at(c, j);
            r[static_cast<std::size_t>(i)] -= k * r[static_cast<std::size_t>(c)];
        }
    }
    for (int i = m - 1; i >= 0; --i) {
        double s = r[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < m; ++j) s -= at(i, j) * r[static_cast<std::size_t>(j)];
        r[static_cast<std::size_t>(i)] = s / at(i, i);
    }
    for (int i = 0; i < m; ++i)
        r[static_cast<std::size_t>(i)] *= scale[static_cast<std::size_t>(i)];
    return std::all_of(r.begin(), r.end(), [](double v) { return std::isfinite(v); });
}

// Σ cos(θ·t) over the n centred times t = i − (n−1)/2 (the sines sum to 0): the Dirichlet
// kernel sin(nθ/2) / sin(θ/2), and its limit where the denominator vanishes.
double cosineSum(double theta, int n) {
    const double d = std::sin(theta / 2);
    if (std::abs(d) < 1e-9) return n * std::cos(n * theta / 2) / std::cos(theta / 2);
    return std::sin(n * theta / 2) / d;
}

// The least-squares fit at the fixed frequency omega without weights: over centred times the
// cosines and sines are orthogonal to each other, and each block's sums have a closed form,
// so only the projections take a pass over the samples.
bool fixedFit(const double* x, int n, double omega, ToneFit& fit) {
    const int orders = static_cast<int>(fit.terms.size());
    const double centre = (n - 1) / 2.0;
    std::vector<double> cosines(static_cast<std::size_t>(orders)),
        sines(static_cast<std::size_t>(orders));
    std::vector<std::complex<double>> z(static_cast<std::size_t>(orders)),
        turn(static_cast<std::size_t>(orders));
    for (int h = 0; h < orders; ++h)
        turn[static_cast<std::size_t>(h)] =
            std::polar(1.0, fit.terms[static_cast<std::size_t>(h)].order * omega);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        for (int h = 0; h < orders; ++h) {
            auto& zh = z[static_cast<std::size_t>(h)];
            if (i % 256 == 0)
                zh = std::polar(1.0, fit.terms[static_cast<std::size_t>(h)].order * omega *
                                         (i - centre));
            cosines[static_cast<std::size_t>(h)] += x[i] * zh.real();
            sines[static_cast<std::size_t>(h)] += x[i] * zh.imag();
            zh *= turn[static_cast<std::size_t>(h)];
        }
    }
    auto frequency = [&](int h) { return fit.terms[static_cast<std::size_t>(h)].order * omega; };
    // The cosine block: the offset and each order's cosine.
    const int m = orders + 1;
    std::vector<double> g(static_cast<std::size_t>(m * m)), r(static_cast<std::size_t>(m));
    g[0] = n;
    r[0] = sum;
    for (int a = 0; a < orders; ++a) {
        const double wa = frequency(a);
        g[static_cast<std::size_t>(a + 1)] = g[static_cast<std::size_t>((a + 1) * m)] =
            cosineSum(wa, n);
        r[static_cast<std::size_t>(a + 1)] = cosines[static_cast<std::size_t>(a)];
        for (int b = 0; b < orders; ++b) {
            const double wb = frequency(b);
            g[static_cast<std::size_t>((a + 1) * m + b + 1)] =
                (cosineSum(wa - wb, n) + cosineSum(wa + wb, n)) / 2;
        }
    }
    if (!solve(g, r, m)) return false;
    fit.offset = r[0];
    for (int h = 0; h < orders; ++h)
        fit.terms[static_cast<std::size_t>(h)].cosine = r[static_cast<std::size_t>(h + 1)];
    // The sine block.
    std::vector<double> gs(static_cast<std::size_t>(orders * orders)), rs(sines);
    for (int a = 0; a < orders; ++a)
        for (int b = 0; b < orders; ++b)
            gs[static_cast<std::size_t>(a * orders + b)] =
                (cosineSum(frequency(a) - frequency(b), n) -
                 cosineSum(frequency(a) + frequency(b), n)) /
                2;
    if (!solve(gs, rs, orders)) return false;
    for (int h = 0; h < orders; ++h)
        fit.terms[static_cast<std::size_t>(h)].sine = rs[static_cast<std::size_t>(h)];
    return true;
}

// The step of a lone tone, written out as it is the fit every record takes several times: the
// columns offset, cosine, sine and, with Slope, the frequency's derivative.
template <bool Slope, bool Weighted>
bool toneStep(const double* x, const double* weights, int n, double omega, ToneFit& fit,
              double& delta) {
    ToneFit::Term& term = fit.terms[0];
    const double centre = (n - 1) / 2.0;
    double g00 = 0, g01 = 0, g02 = 0, g03 = 0, g11 = 0, g12 = 0, g13 = 0, g22 = 0, g23 = 0, g33 = 0,
           r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    // The cosine and sine by rotation, started afresh every 256 samples so that the rotation's
    // rounding cannot drift; two rotations, of the even and the odd samples, keep each other
    // from waiting.
    const double twoCos = std::cos(2 * omega), twoSin = std::sin(2 * omega);
    auto add = [&](int i, double c, double s) {
        const double w = Weighted ? weights[i] : 1;
        const double wc = w * c, ws = w * s, wx = w * x[i];
        g00 += w;
        g01 += wc;
        g02 += ws;
        g11 += wc * c;
        g12 += wc * s;
        g22 += ws * s;
        r0 += wx;
        r1 += wx * c;
        r2 += wx * s;
        if constexpr (Slope) {
            const double d = (i - centre) * (term.sine * c - term.cosine * s);
            const double wd = w * d;
            g03 += wd;
            g13 += wc * d;
            g23 += ws * d;
            g33 += wd * d;
            r3 += wx * d;
        }
    };
    for (int start = 0; start < n; start += 256) {
        const int end = std::min(n, start + 256);
        double c0 = std::cos(omega * (start - centre)), s0 = std::sin(omega * (start - centre));
        double c1 = std::cos(omega * (start + 1 - centre)),
               s1 = std::sin(omega * (start + 1 - centre));
        int i = start;
        for (; i + 1 < end; i += 2) {
            add(i, c0, s0);
            add(i + 1, c1, s1);
            const double next0 = c0 * twoCos - s0 * twoSin;
            s0 = c0 * twoSin + s0 * twoCos;
            c0 = next0;
            const double next1 = c1 * twoCos - s1 * twoSin;
            s1 = c1 * twoSin + s1 * twoCos;
            c1 = next1;
        }
        if (i < end) add(i, c0, s0);
    }
    const int m = Slope ? 4 : 3;
    std::vector<double> g = Slope
                                ? std::vector<double>{g00, g01, g02, g03, g01, g11, g12, g13,
                                                      g02, g12, g22, g23, g03, g13, g23, g33}
                                : std::vector<double>{g00, g01, g02, g01, g11, g12, g02, g12, g22};
    std::vector<double> r =
        Slope ? std::vector<double>{r0, r1, r2, r3} : std::vector<double>{r0, r1, r2};
    if (!solve(g, r, m)) return false;
    fit.offset = r[0];
    term.cosine = r[1];
    term.sine = r[2];
    delta = Slope ? r[3] : 0;
    return true;
}

// One least-squares solve at frequency omega: the offset, each order's two amplitudes and,
// with slope, the frequency's step from the derivative at the amplitudes given in fit.
bool step(const double* x, const double* weights, int n, double omega, ToneFit& fit, bool slope,
          double& delta) {
    if (fit.terms.size() == 1 && fit.terms[0].order == 1)
        return slope ? (weights ? toneStep<true, true>(x, weights, n, omega, fit, delta)
                                : toneStep<true, false>(x, weights, n, omega, fit, delta))
                     : (weights ? toneStep<false, true>(x, weights, n, omega, fit, delta)
                                : toneStep<false, false>(x, weights, n, omega, fit, delta));
    if (!slope && !weights) {
        delta = 0;
        return fixedFit(x, n, omega, fit);
    }
    const int orders = static_cast<int>(fit.terms.size());
    const int m = 1 + 2 * orders + (slope ? 1 : 0);
    std::vector<double> g(static_cast<std::size_t>(m * m)), r(static_cast<std::size_t>(m));
    std::vector<double> column(static_cast<std::size_t>(m));
    std::vector<std::complex<double>> z(static_cast<std::size_t>(orders)),
        turn(static_cast<std::size_t>(orders));
    for (int h = 0; h < orders; ++h)
        turn[static_cast<std::size_t>(h)] =
            std::polar(1.0, fit.terms[static_cast<std::size_t>(h)].order * omega);
    const double centre = (n - 1) / 2.0;
    for (int i = 0; i < n; ++i) {
        const double t = i - centre;
        column[0] = 1;
        double derivative = 0;
        for (int h = 0; h < orders; ++h) {
            auto& zh = z[static_cast<std::size_t>(h)];
            const ToneFit::Term& term = fit.terms[static_cast<std::size_t>(h)];
            if (i % 256 == 0) zh = std::polar(1.0, term.order * omega * t);
            column[static_cast<std::size_t>(1 + 2 * h)] = zh.real();
            column[static_cast<std::size_t>(2 + 2 * h)] = zh.imag();
            derivative += term.order * t * (term.sine * zh.real() - term.cosine * zh.imag());
            zh *= turn[static_cast<std::size_t>(h)];
        }
        if (slope) column[static_cast<std::size_t>(m - 1)] = derivative;
        const double weight = weights ? weights[i] : 1;
        for (int a = 0; a < m; ++a) {
            const double ca = column[static_cast<std::size_t>(a)] * weight;
            r[static_cast<std::size_t>(a)] += ca * x[i];
            double* row = &g[static_cast<std::size_t>(a * m)];
            for (int b = a; b < m; ++b) row[b] += ca * column[static_cast<std::size_t>(b)];
        }
    }
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < a; ++b)
            g[static_cast<std::size_t>(a * m + b)] = g[static_cast<std::size_t>(b * m + a)];
    if (!solve(g, r, m)) return false;
    fit.offset = r[0];
    for (int h = 0; h < orders; ++h) {
        fit.terms[static_cast<std::size_t>(h)].cosine = r[static_cast<std::size_t>(1 + 2 * h)];
        fit.terms[static_cast<std::size_t>(h)].sine = r[static_cast<std::size_t>(2 + 2 * h)];
    }
    delta = slope ? r[static_cast<std::size_t>(m - 1)] : 0;
    return true;
}

} // namespace

double foldedFrequency(double f, double fs) {
    double r = std::fmod(std::abs(f), fs);
    return r > fs / 2 ? fs - r : r;
}

double windowedPower(const double* x, const double* w, double wsum, int n, double theta) {
    const double centre = (n - 1) / 2.0;
    const std::complex<double> turn = std::polar(1.0, -theta);
    std::complex<double> z, sum;
    for (int i = 0; i < n; ++i) {
        if (i % 256 == 0) z = std::polar(1.0, -theta * (i - centre));
        sum += w[i] * x[i] * z;
        z *= turn;
    }
    const double amplitude = 2 * std::abs(sum) / wsum;
    return amplitude * amplitude / 2;
}

std::optional<ToneFit> fitTone(const double* x, int n, double omega, const std::vector<int>& orders,
                               int steps, const double* weights) {
    if (n < 4 || orders.empty() || !(omega > 0) || !(omega < std::numbers::pi)) return std::nullopt;
    ToneFit fit;
    fit.omega = omega;
    for (int h : orders) fit.terms.push_back({h, 0, 0});
    double delta = 0;
    if (!step(x, weights, n, omega, fit, false, delta)) return std::nullopt;
    bool converged = steps == 0;
    for (int s = 0; s < steps; ++s) {
        if (!(fit.terms[0].meanSquare() > 0)) break;
        ToneFit next = fit;
        if (!step(x, weights, n, fit.omega, next, true, delta)) break;
        const double omegaNext = fit.omega + delta;
        if (!(omegaNext > 0) || !(omegaNext < std::numbers::pi)) return std::nullopt;
        next.omega = omegaNext;
        fit = next;
        // A hundred-millionth of a line: the fitted sine then departs from the true one by
        // less than 3·10⁻⁸ of its amplitude (150 dB down) anywhere in the record.
        if (std::abs(delta) < 1e-8 * std::numbers::pi / n) {
            converged = true;
            break;
        }
    }
    // The steps solve for the amplitudes and the frequency's change together; unless the last
    // step hardly moved the frequency, the amplitudes are made exact at the last frequency.
    if (!converged && !step(x, weights, n, fit.omega, fit, false, delta)) return std::nullopt;
    return fit;
}

} // namespace tavo
