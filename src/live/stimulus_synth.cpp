/*
 * Builds a stimulus from a setting that has been brought into range. The sweep keeps its amplitude
 * and lengths and computes each sample from its index. The noises are made once as one period in
 * the frequency domain, inverse-transformed and scaled to the wanted RMS or peak. render walks one
 * running sample position, so each sample depends only on that position.
 */
#include "live/stimulus_synth.h"

#include "analysis/fft_plan.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace tavo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::size_t kShortestPeriod = 1024;
constexpr double kLongestSweepSeconds = 3600;

bool finitePositive(double v) {
    return std::isfinite(v) && v > 0;
}

std::size_t powerOfTwoAtLeast(std::size_t n) {
    // Starts at 1024 and doubles until it reaches at least n or 2^30: 3000 gives 4096, and 0 gives
    // 1024.
    std::size_t p = kShortestPeriod;
    while (p < n && p < (std::size_t{1} << 30)) p <<= 1;
    return p;
}

StimulusSetting safeSetting(StimulusSetting s) {
    if (!finitePositive(s.rate) || s.rate > 1e7) s.rate = 48000;
    const double nyquist = s.rate / 2;
    auto frequency = [&](double f) { return std::isfinite(f) ? std::clamp(f, 1.0, nyquist) : 1.0; };
    s.sweep.startHz = frequency(s.sweep.startHz);
    s.sweep.endHz = frequency(s.sweep.endHz);
    // A sweep shorter than one sample becomes exactly one sample long.
    if (!finitePositive(s.sweep.seconds) || s.sweep.seconds * s.rate < 1)
        s.sweep.seconds = 1 / s.rate;
    s.sweep.seconds = std::min(s.sweep.seconds, kLongestSweepSeconds);
    if (!std::isfinite(s.sweep.fadeSeconds) || s.sweep.fadeSeconds < 0) s.sweep.fadeSeconds = 0;
    s.sweep.fadeSeconds = std::min(s.sweep.fadeSeconds, s.sweep.seconds / 2);
    s.noisePeriod = powerOfTwoAtLeast(s.noisePeriod);
    if (!finitePositive(s.level.volts)) s.level.volts = 0;
    return s;
}

// One period of noise with the given line magnitudes and seeded phases. The random numbers
// are turned into phases here rather than by a library distribution, whose mapping the
// standard leaves open: the same seed gives the same noise with any library.
std::vector<double> noisePeriod(const StimulusSetting& s) {
    const std::size_t n = s.noisePeriod;
    FftPlan plan(n);
    std::complex<double>* lines = plan.lines();
    std::mt19937_64 rng(s.seed);
    const double df = s.rate / static_cast<double>(n);
    lines[0] = 0;
    lines[n / 2] = 0; // the Nyquist line has no phase of its own
    for (std::size_t k = 1; k < n / 2; ++k) {
        // The top 53 bits of each draw, times 2^-53, give a fraction in [0, 1).
        const double phase = kTwoPi * static_cast<double>(rng() >> 11) * 0x1p-53;
        const double f = static_cast<double>(k) * df;
        double magnitude = 1;
        // A magnitude of 1/√f gives power proportional to 1/f. At 48 kHz with 262144 points the
        // lines lie about 0.18 Hz apart, so the first 54 lines stay empty.
        if (s.kind == StimulusKind::PinkNoise) magnitude = f < kPinkLowHz ? 0 : 1 / std::sqrt(f);
        lines[k] = std::polar(magnitude, phase);
    }
    plan.inverse();
    return std::vector<double>(plan.points(), plan.points() + n);
}

} // namespace

StimulusSynth::StimulusSynth(const StimulusSetting& setting) : setting_(safeSetting(setting)) {
    const StimulusSetting& s = setting_;
    const double volts = s.level.volts;
    if (s.kind == StimulusKind::LogSweep) {
        // An RMS level is taken as a sine's, so the amplitude is √2 times the volts.
        amplitude_ = s.level.kind == LevelKind::Peak ? volts : volts * std::numbers::sqrt2;
        sweepLength_ = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::llround(s.sweep.seconds * s.rate)));
        fadeLength_ = std::min(
            sweepLength_ / 2, static_cast<std::size_t>(std::llround(s.sweep.fadeSeconds * s.rate)));
        return;
    }
    period_ = noisePeriod(s);
    double sumSquares = 0, peak = 0;
    for (double v : period_) {
        sumSquares += v * v;
        peak = std::max(peak, std::abs(v));
    }
    const double rms = std::sqrt(sumSquares / static_cast<double>(period_.size()));
    const double measure = s.level.kind == LevelKind::Peak ? peak : rms;
    // A period of all zeros scales to silence instead of dividing by zero.
    const double scale = measure > 0 ? volts / measure : 0;
    for (double& v : period_) v *= scale;
}

double StimulusSynth::sweepFrequency(double t) const {
    const SweepSetting& w = setting_.sweep;
    return w.startHz * std::pow(w.endHz / w.startHz, t / w.seconds);
}

double StimulusSynth::sweepSample(std::size_t n) const {
    const SweepSetting& w = setting_.sweep;
    const double t = static_cast<double>(n) / setting_.rate;
    // The phase is the integral of f1·(f2/f1)^(t/T): f1·T/ln(f2/f1)·((f2/f1)^(t/T) − 1),
    // taken from the sample's own time so that no error accumulates along the sweep.
    const double growth = std::log(w.endHz / w.startHz);
    double phase = 0;
    // Equal start and end frequencies give zero growth, where the formula reduces to a
    // constant-frequency sine.
    if (std::abs(growth) < 1e-12)
        phase = kTwoPi * w.startHz * t;
    else
        phase = kTwoPi * w.startHz * w.seconds / growth * std::expm1(growth * t / w.seconds);
    double gain = amplitude_;
    if (fadeLength_ > 0) {
        // n is below sweepLength_ here, because render passes a position modulo it.
        const std::size_t fromEnd = sweepLength_ - 1 - n;
        const std::size_t edge = std::min(n, fromEnd);
        // With 240 fade samples, the first sample gets a gain of about 1e-5 and sample 239 nearly
        // 1. The half-sample offset makes the fade in and the fade out mirror each other.
        if (edge < fadeLength_)
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(edge) + 0.5) /
                                         static_cast<double>(fadeLength_));
    }
    return gain * std::sin(phase);
}

void StimulusSynth::render(double* volts, std::size_t n) {
    if (setting_.kind == StimulusKind::LogSweep) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t p = position_ + i;
            // Without repeat, every position after the first sweep is silence.
            if (!setting_.sweep.repeat && p >= sweepLength_)
                volts[i] = 0;
            else
                volts[i] = sweepSample(static_cast<std::size_t>(p % sweepLength_));
        }
    } else {
        const std::size_t size = period_.size();
        // Starting from the position modulo the period keeps the noise continuous across blocks of
        // any size.
        std::size_t at = static_cast<std::size_t>(position_ % size);
        for (std::size_t i = 0; i < n; ++i) {
            volts[i] = period_[at];
            if (++at == size) at = 0;
        }
    }
    position_ += n;
}

} // namespace tavo
