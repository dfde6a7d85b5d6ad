#include "measure/signal_readings.h"

#include "analysis/window_shapes.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace tavo {

namespace {

// The refinement looks at no more than this many of the newest samples: enough for a
// frequency far finer than any frame's line, at a cost that stays the same for long frames.
constexpr int kMostRefined = 4096;
constexpr int kHarmonics = 10;

double power(double ratio) {
    return 10 * std::log10(ratio);
}

} // namespace

WindowSums windowSums(const double* w, int n) {
    double sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        sum += w[i];
        squares += w[i] * w[i];
    }
    WindowSums s;
    if (n <= 0 || sum <= 0) return s;
    s.meanSquare = squares / n;
    // A component spreads over about its window's noise bandwidth in lines (N·Σw²/(Σw)²) on
    // either side; twice that holds all of it but a trace for every window the program has.
    const double enbw = n * squares / (sum * sum);
    s.lobe = std::max(2, static_cast<int>(std::ceil(2 * enbw)));
    return s;
}

std::optional<double> refinedFrequency(const double* x, int n, double fs, double guess) {
    const int m = std::min(n, kMostRefined);
    if (m < 16 || !(fs > 0) || !(guess > 0)) return std::nullopt;
    const double* y = x + (n - m);
    // Blackman-Harris (4 terms): its sidelobes lie below −92 dB, so neither the negative
    // frequency's image nor a harmonic pulls the peak.
    std::vector<double> wy(static_cast<std::size_t>(m));
    const std::complex<double> turn = std::polar(1.0, 2 * std::numbers::pi / m);
    std::complex<double> z1 = 1; // e^(j·2π·i/m), its square and cube give the window's terms
    for (int i = 0; i < m; ++i) {
        if (i % 1024 == 0) z1 = std::polar(1.0, 2 * std::numbers::pi * i / m); // no drift
        const std::complex<double> z2 = z1 * z1, z3 = z2 * z1;
        const auto& a = kBlackmanHarris;
        const double w = a[0] - a[1] * z1.real() + a[2] * z2.real() - a[3] * z3.real();
        wy[static_cast<std::size_t>(i)] = w * y[i];
        z1 *= turn;
    }
    const double centre = (m - 1) / 2.0;
    const double line = 2 * std::numbers::pi / m; // one line of the refined frame, rad/sample
    const double start = 2 * std::numbers::pi * guess / fs;
    double omega = start;
    // From the lines' estimate Newton's method gains many digits a step: a few steps reach a
    // millionth of a line.
    for (int iteration = 0; iteration < 6; ++iteration) {
        // X, dX/dω and d²X/dω² of Σ w·y·e^(−jω(i − centre)).
        std::complex<double> x0, x1, x2;
        const std::complex<double> step = std::polar(1.0, -omega);
        std::complex<double> z;
        for (int i = 0; i < m; ++i) {
            if (i % 1024 == 0) z = std::polar(1.0, -omega * (i - centre)); // no drift
            const double t = i - centre;
            const std::complex<double> v = wy[static_cast<std::size_t>(i)] * z;
            x0 += v;
            x1 += t * v;
            x2 += t * t * v;
            z *= step;
        }
        // With X' = −j·x1 and X'' = −x2: f = |X|², f' = 2·Re(conj(X)·X'),
        // f'' = 2·(|X'|² + Re(conj(X)·X'')).
        const std::complex<double> d1 = std::complex<double>(0, -1) * x1;
        const double f1 = 2 * std::real(std::conj(x0) * d1);
        const double f2 = 2 * (std::norm(d1) - std::real(std::conj(x0) * x2));
        if (!(f2 < 0)) return std::nullopt; // not at a peak
        const double delta = -f1 / f2;
        omega += delta;
        if (std::abs(omega - start) > 2 * line) return std::nullopt;
        if (std::abs(delta) < 1e-6 * line) break;
    }
    return omega * fs / (2 * std::numbers::pi);
}

ChannelReadings readChannel(const double* x, int n, const double* p, int k, double df,
                            const WindowSums& ws, int frames) {
    ChannelReadings r;
    if (n <= 0) return r;
    // Four running sums each, so the additions and comparisons do not wait on one another.
    double sums[4] = {}, squaresOf[4] = {}, peaks[4] = {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int j = 0; j < 4; ++j) {
            sums[j] += x[i + j];
            squaresOf[j] += x[i + j] * x[i + j];
            peaks[j] = std::max(peaks[j], std::abs(x[i + j]));
        }
    for (; i < n; ++i) {
        sums[0] += x[i];
        squaresOf[0] += x[i] * x[i];
        peaks[0] = std::max(peaks[0], std::abs(x[i]));
    }
    const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    const double squares = (squaresOf[0] + squaresOf[1]) + (squaresOf[2] + squaresOf[3]);
    const double peak = std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
    if (!std::isfinite(squares)) return r;
    r.dc = sum / n;
    r.rms = std::sqrt(squares / n);
    r.peak = peak;
    if (*r.rms > 0) r.crest = peak / *r.rms;

    const int lobe = ws.lobe;
    const int first = lobe + 1; // the first line above DC's lobe
    if (k < first + 2 * lobe + 1) return r;
    const double scale = 1 / (2 * ws.meanSquare); // a line's power as mean square
    int top = first;
    double topPower = p[first];
    for (int j = first + 1; j <= k; ++j)
        if (p[j] > topPower) {
            topPower = p[j];
            top = j;
        }
    // A fundamental stands out: above the lines' median, noise's level (every fourth line
    // tells it well enough here), by far more than noise alone reaches (15 dB), and above the
    // rounding of a transform (silence, DC alone).
    std::vector<double> sorted;
    for (int j = first; j <= k; j += 4) sorted.push_back(p[j]);
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double noiseMedian = *middle;
    if (!(p[top] > 30 * noiseMedian) || !(p[top] * scale > 1e-20 * squares / n)) return r;

    // The fundamental's frequency: the lines' parabola through the logarithms first, then
    // the samples'.
    double guess = top * df;
    if (top > first && top < k && p[top - 1] > 0 && p[top + 1] > 0) {
        const double a = std::log(p[top - 1]), b = std::log(p[top]), c = std::log(p[top + 1]);
        const double den = a - 2 * b + c;
        if (den < 0) guess = (top + 0.5 * (a - c) / den) * df;
    }
    const double f0 = refinedFrequency(x, n, n * df, guess).value_or(guess);
    r.frequency = f0;

    // Lines taken by the fundamental and the harmonics; the rest hold noise. A component
    // takes its window's lobe and, beyond it, its skirt: the lines its leakage lifts above the
    // noise's median, however far the window lets it leak. Sidelobes ripple under a falling
    // envelope; a line four times the largest of the last lobe's width of lines is another
    // component rising, and ends the skirt.
    std::vector<char> taken(static_cast<std::size_t>(k) + 1, 0);
    auto claim = [&](int centreLine, double& raw, int& lines) {
        auto walk = [&](int step) {
            std::vector<double> recent;
            for (int j = centreLine + step;; j += step) {
                if (j < first || j > k || taken[static_cast<std::size_t>(j)]) return;
                if (std::abs(j - centreLine) > lobe) {
                    const std::size_t span = static_cast<std::size_t>(2 * lobe);
                    const double envelope = *std::max_element(
                        recent.end() - static_cast<std::ptrdiff_t>(std::min(span, recent.size())),
                        recent.end());
                    if (!(p[j] > noiseMedian) || p[j] > 4 * envelope) return;
                }
                taken[static_cast<std::size_t>(j)] = 1;
                raw += p[j] * scale;
                ++lines;
                recent.push_back(p[j]);
            }
        };
        taken[static_cast<std::size_t>(centreLine)] = 1;
        raw += p[centreLine] * scale;
        ++lines;
        walk(-1);
        walk(+1);
    };
    double fundamental = 0, harmonics = 0;
    int fundamentalLines = 0, harmonicLines = 0;
    claim(top, fundamental, fundamentalLines);
    int claimedLow = top, claimedHigh = top;
    while (claimedLow > first && taken[static_cast<std::size_t>(claimedLow - 1)]) --claimedLow;
    while (claimedHigh < k && taken[static_cast<std::size_t>(claimedHigh + 1)]) ++claimedHigh;
    for (int h = 2; h <= kHarmonics; ++h) {
        const int expected = static_cast<int>(std::lround(h * f0 / df));
        if (expected > k) break;
        // The harmonic's line: the strongest within the lobe of where it is expected.
        int centreLine = expected;
        for (int j = std::max(first, expected - lobe); j <= std::min(k, expected + lobe); ++j)
            if (p[j] > p[centreLine]) centreLine = j;
        claim(centreLine, harmonics, harmonicLines);
    }
    double strongestOther = 0;
    for (int j = first; j < claimedLow; ++j) strongestOther = std::max(strongestOther, p[j]);
    for (int j = claimedHigh + 1; j <= k; ++j) strongestOther = std::max(strongestOther, p[j]);
    sorted.clear();
    // Beyond 8192 free lines every so many tells the median as well, at a bounded cost.
    const int stride = std::max(1, (k - first + 1) / 8192);
    for (int j = first; j <= k; j += stride)
        if (!taken[static_cast<std::size_t>(j)]) sorted.push_back(p[j]);
    if (strongestOther > 0) r.sfdr = power(p[top] / strongestOther);
    // The noise of a line, read from the lines no component took (IEEE 1241) by their median,
    // which the leakage a window lets beyond a component's skirt barely moves. A line of noise
    // averaged over M frames is a chi-square of 2M degrees of freedom, whose median lies below
    // its mean by a known factor.
    double median = 0;
    if (!sorted.empty()) {
        middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
        std::nth_element(sorted.begin(), middle, sorted.end());
        median = *middle;
    }
    if (!(median > 0)) {
        r.level = std::sqrt(fundamental);
        if (harmonicLines > 0) r.thd = std::sqrt(harmonics / fundamental);
        return r;
    }
    const double dof = 2.0 * std::max(1, frames);
    const double medianOverMean =
        frames <= 1 ? std::log(2.0) : std::pow(1 - 2 / (9 * dof), 3); // Wilson-Hilferty
    const double perLine = median * scale / medianOverMean;
    const double noise = perLine * k;
    fundamental -= perLine * fundamentalLines;
    harmonics = std::max(0.0, harmonics - perLine * harmonicLines);
    if (!(fundamental > 0)) return r;
    r.level = std::sqrt(fundamental);
    r.thd = std::sqrt(harmonics / fundamental);
    const double residual = harmonics + noise;
    const double total = fundamental + residual;
    if (residual > 0) {
        r.thdn = std::sqrt(residual / total);
        r.sinad = power(total / residual);
        r.enob = (*r.sinad - 1.76) / 6.02;
    }
    if (noise > 0) r.snr = power(fundamental / noise);
    return r;
}

} // namespace tavo
