#include "measure/delay_finder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

std::size_t transformLength(std::size_t n) {
    // Zero-padded to at least twice the block, so the circular correlation is the linear one.
    std::size_t m = 2;
    while (m < 2 * n) m <<= 1;
    return m;
}

} // namespace

DelayFinder::DelayFinder(std::size_t n, double rate, std::size_t maxLag)
    : n_(std::max<std::size_t>(n, 2)), rate_(rate > 0 ? rate : 1),
      maxLag_(maxLag == 0 ? n_ - 1 : std::min(maxLag, n_ - 1)), plan_(transformLength(n_)),
      cross_(plan_.size() / 2 + 1) {}

std::optional<DelayFound> DelayFinder::find(const double* a, const double* b) {
    const std::size_t m = plan_.size();
    const std::size_t half = m / 2;
    double* points = plan_.points();
    std::complex<double>* lines = plan_.lines();

    std::copy(a, a + n_, points);
    std::fill(points + n_, points + m, 0.0);
    plan_.forward();
    std::copy(lines, lines + half + 1, cross_.begin());
    std::copy(b, b + n_, points);
    std::fill(points + n_, points + m, 0.0);
    plan_.forward();

    // Σ a(i)·b(i + lag) = (1/M)·Σ over all M lines of conj(A)·B·e^(+j2πk·lag/M). For unrelated
    // blocks its terms have random phases: the variance is Σ|A·B|² / M², times M/n because
    // neighbouring lines of a zero-padded block are not independent.
    double spread = 0;
    for (std::size_t k = 0; k <= half; ++k) {
        cross_[k] = std::conj(cross_[k]) * lines[k];
        const double w = (k == 0 || k == half) ? 1 : 2;
        spread += w * std::norm(cross_[k]);
    }
    const double sigma = std::sqrt(spread / (static_cast<double>(m) * static_cast<double>(n_)));
    if (!(sigma > 0) || !std::isfinite(sigma)) return std::nullopt;

    std::copy(cross_.begin(), cross_.end(), lines);
    plan_.inverse();
    const double scale = 1 / static_cast<double>(m);
    long best = 0;
    double bestValue = 0;
    for (long lag = -static_cast<long>(maxLag_); lag <= static_cast<long>(maxLag_); ++lag) {
        const double v =
            points[lag < 0 ? m - static_cast<std::size_t>(-lag) : static_cast<std::size_t>(lag)] *
            scale;
        if (std::abs(v) > std::abs(bestValue)) {
            bestValue = v;
            best = lag;
        }
    }
    const double strength = std::abs(bestValue) / sigma;
    if (!(strength >= kClearPeak)) return std::nullopt;

    const double sign = bestValue < 0 ? -1 : 1;
    auto value = [&](long lag) {
        return points[lag < 0 ? m - static_cast<std::size_t>(-lag)
                              : static_cast<std::size_t>(lag)] *
               scale;
    };
    // The peak's own lobe ends where the correlation first falls below half of it; the
    // largest value beyond belongs to another peak.
    const long lagLimit = static_cast<long>(maxLag_);
    long low = best, high = best;
    while (low > -lagLimit && std::abs(value(low)) >= 0.5 * std::abs(bestValue)) --low;
    while (high < lagLimit && std::abs(value(high)) >= 0.5 * std::abs(bestValue)) ++high;
    double other = 0;
    for (long lag = -lagLimit; lag <= lagLimit; ++lag)
        if (lag < low || lag > high) other = std::max(other, std::abs(value(lag)));
    // A parabola through the peak and its neighbours comes within a tenth of a sample or so;
    // from there Newton's steps stay on the peak, whose curve is not a parabola's.
    auto at = [&](long lag) {
        return sign * points[static_cast<std::size_t>(lag + static_cast<long>(m)) % m];
    };
    const double left = at(best - 1), centre = at(best), right = at(best + 1);
    const double bend = left - 2 * centre + right;
    const double start = static_cast<double>(best) +
                         (bend < 0 ? std::clamp(0.5 * (left - right) / bend, -0.5, 0.5) : 0.0);
    const double samples = refine(start, sign);
    DelayFound found;
    found.samples = samples;
    found.ms = samples / rate_ * 1000;
    found.metres = samples / rate_ * kSoundMetresPerSecond;
    found.inverted = sign < 0;
    found.strength = strength;
    found.runnerUp = other / std::abs(bestValue);
    return found;
}

double DelayFinder::refine(double start, double sign) const {
    // The correlation between samples: r(τ) = (1/M)·(C0 + 2·Σ Re(C_k·e^(jω_k·τ)) + Re(C_M/2)·
    // cos(πτ)), ω_k = 2πk/M. Newton's steps on its slope; the
    // rotating phasor is set afresh every few hundred lines, so its rounding never grows.
    const std::size_t m = plan_.size();
    const std::size_t half = m / 2;
    const double dw = 2 * std::numbers::pi / static_cast<double>(m);
    double tau = start;
    for (int step = 0; step < 8; ++step) {
        double slope = 0, curve = 0;
        const std::complex<double> turn = std::polar(1.0, dw * tau);
        std::complex<double> phasor = 1;
        for (std::size_t k = 1; k < half; ++k) {
            if ((k & 255) == 0)
                phasor = std::polar(1.0, dw * static_cast<double>(k) * tau);
            else
                phasor *= turn;
            const std::complex<double> term = cross_[k] * phasor;
            const double w = dw * static_cast<double>(k);
            slope -= 2 * w * term.imag();
            curve -= 2 * w * w * term.real();
        }
        const double nyquist = cross_[half].real();
        slope -= nyquist * std::numbers::pi * std::sin(std::numbers::pi * tau);
        curve -= nyquist * std::numbers::pi * std::numbers::pi * std::cos(std::numbers::pi * tau);
        slope *= sign;
        curve *= sign;
        // Not a maximum here: keep the parabola's estimate rather than walk off it.
        if (!(curve < 0)) return start;
        const double next = std::clamp(tau - slope / curve, start - 0.5, start + 0.5);
        const bool settled = std::abs(next - tau) < 1e-9;
        tau = next;
        if (settled) break;
    }
    return tau;
}

} // namespace tavo
