#include "measure/delay_compensation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

// Kaiser's β for about 90 dB outside the band: with 64 taps the passband reaches past 0.45
// of the rate.
constexpr double kBeta = 9;
constexpr double kHalf = static_cast<double>(DelayCompensation::kTaps / 2);

double besselI0(double x) {
    // The power series converges for every x; at β = 9 some 30 terms reach full precision.
    double sum = 1, term = 1;
    const double q = x * x / 4;
    for (int k = 1; k < 200; ++k) {
        term *= q / (static_cast<double>(k) * static_cast<double>(k));
        sum += term;
        if (term < sum * 1e-17) break;
    }
    return sum;
}

double kaiserSinc(double u) {
    const double r = u / kHalf;
    if (std::abs(r) >= 1) return 0;
    const double window = besselI0(kBeta * std::sqrt(1 - r * r)) / besselI0(kBeta);
    const double sinc = u == 0 ? 1 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
    return sinc * window;
}

} // namespace

DelayCompensation::DelayCompensation(double rate) : rate_(rate > 0 ? rate : 48000) {
    setDelayMs(0);
}

void DelayCompensation::setChannelDelay(Channel& c, double samples) {
    c.delay = samples;
    const double whole = std::floor(samples);
    c.whole = static_cast<std::size_t>(whole);
    const double frac = samples - whole;
    c.fractional = frac > 0;
    if (!c.fractional) return;
    // y(t) = Σ_j x(t − whole − j)·s(j − frac) for j = 1 − kTaps/2 … kTaps/2, the windowed sinc
    // centred on the wanted delay.
    const double sum = [&] {
        double s = 0;
        for (std::size_t i = 0; i < kTaps; ++i) {
            const double j = static_cast<double>(i) + 1 - kHalf;
            c.taps[i] = kaiserSinc(j - frac);
            s += c.taps[i];
        }
        return s;
    }();
    // Unity gain at 0 Hz exactly, whatever the window leaves of the sinc's sum.
    for (double& t : c.taps) t /= sum;
}

void DelayCompensation::setDelayMs(double ms) {
    if (!std::isfinite(ms)) ms = 0;
    delayMs_ = ms;
    const double samples = std::abs(ms) * rate_ / 1000;
    const double base = static_cast<double>(latency());
    // ChA is only ever held back by whole samples, so its values stay the recorded ones; ChB
    // carries the fraction either way.
    const double heldA = ms < 0 ? std::ceil(samples) : 0;
    setChannelDelay(channel_[0], base + heldA);
    setChannelDelay(channel_[1], base + (ms > 0 ? samples : heldA - samples));
    ensureHistory(std::max(channel_[0].whole, channel_[1].whole) + kTaps + 1);
}

std::size_t DelayCompensation::lagA() const {
    return channel_[0].whole;
}

void DelayCompensation::ensureHistory(std::size_t samples) {
    std::size_t size = 1024;
    while (size < samples) size <<= 1;
    if (size <= ring_[0].size()) return;
    // Keeps what was taken in so far at the same stream positions in the longer rings.
    for (auto& ring : ring_) {
        std::vector<double> longer(size, 0.0);
        const std::size_t old = ring.size();
        const std::uint64_t kept = std::min<std::uint64_t>(position_, old);
        for (std::uint64_t p = position_ - kept; p < position_; ++p)
            longer[static_cast<std::size_t>(p) & (size - 1)] =
                ring[static_cast<std::size_t>(p) & (old - 1)];
        ring = std::move(longer);
    }
    mask_ = size - 1;
}

void DelayCompensation::reset() {
    for (auto& ring : ring_) std::fill(ring.begin(), ring.end(), 0.0);
    position_ = 0;
}

double DelayCompensation::output(const std::vector<double>& ring, const Channel& c) const {
    // The newest sample taken in is at position_ − 1.
    const std::uint64_t now = position_ - 1;
    if (!c.fractional) return ring[static_cast<std::size_t>(now - c.whole) & mask_];
    // Tap i multiplies x(now − whole − j), j = i + 1 − kTaps/2: the oldest sample goes with
    // the last tap.
    const std::uint64_t newest = now - c.whole + kTaps / 2 - 1;
    double sum = 0;
    for (std::size_t i = 0; i < kTaps; ++i)
        sum += c.taps[i] * ring[static_cast<std::size_t>(newest - i) & mask_];
    return sum;
}

void DelayCompensation::process(const double* a, const double* b, double* outA, double* outB,
                                std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        ring_[0][static_cast<std::size_t>(position_) & mask_] = a[i];
        ring_[1][static_cast<std::size_t>(position_) & mask_] = b[i];
        ++position_;
        outA[i] = output(ring_[0], channel_[0]);
        outB[i] = output(ring_[1], channel_[1]);
    }
}

} // namespace tavo
