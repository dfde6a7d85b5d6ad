/*
 * Unwraps a transfer function's phase from line to line and differentiates it into a group delay,
 * keeping a validity flag for each line.
 */
#include "analysis/group_delay.h"

#include <cmath>
#include <numbers>

namespace tavo {

namespace {

bool hasPhase(std::complex<double> h) {
    return std::isfinite(h.real()) && std::isfinite(h.imag()) && h != 0.0;
}

} // namespace

void GroupDelay::update(const std::complex<double>* h, std::size_t lines, double df) {
    const std::size_t count = lines + 1;
    // Every call resets all four arrays to lines + 1 zeros, so nothing from an earlier update
    // survives.
    phase_.assign(count, 0.0);
    delay_.assign(count, 0.0);
    phaseValid_.assign(count, 0);
    delayValid_.assign(count, 0);
    constexpr double degrees = 180 / std::numbers::pi;

    bool started = false;
    std::complex<double> previous;
    double phase = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (!hasPhase(h[k])) continue;
        // The step between neighbours, not each line's own angle: no unwrapping guesses, and
        // no rounding where the angle crosses ±180°.
        phase = started ? phase + std::arg(h[k] * std::conj(previous)) : std::arg(h[k]);
        // For example, previous at 170° and this line at −170° gives a step of +20°, so the phase
        // reads 190°.
        started = true;
        previous = h[k];
        phase_[k] = phase * degrees;
        phaseValid_[k] = 1;
    }

    // With df zero, negative, NaN or infinite, every delay stays 0 and invalid, while the phases
    // stand.
    if (!(df > 0) || !std::isfinite(df)) return;
    // Degrees per hertz to milliseconds: −(dφ/360)/df seconds.
    const double toMs = -1000 / (360 * df);
    for (std::size_t k = 0; k < count; ++k) {
        const bool below = k > 0 && phaseValid_[k - 1];
        const bool above = k + 1 < count && phaseValid_[k + 1];
        // Only the two neighbours must be valid, so a line without a phase between two that have
        // one still gets a delay.
        if (below && above)
            delay_[k] = (phase_[k + 1] - phase_[k - 1]) / 2 * toMs;
        else if (phaseValid_[k] && above)
            delay_[k] = (phase_[k + 1] - phase_[k]) * toMs;
        else if (phaseValid_[k] && below)
            delay_[k] = (phase_[k] - phase_[k - 1]) * toMs;
        else
            continue;
        delayValid_[k] = 1;
    }
}

} // namespace tavo
