/*
 * Renders the two generators into an interleaved stereo block. The window side stores settings and
 * the full-scale volts under a mutex. The audio side copies both once per block and synthesises
 * without the lock, with each channel keeping its own phase and last gain between blocks.
 */
#include "live/generator_synth.h"

#include "core/generator_waves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

constexpr double kTwoPiExact = 2 * std::numbers::pi;

// Any shape name other than "step" or "saw" plays a sine.
double shapeValue(const std::string& shape, double phase) {
    if (shape == "step") return squareWave(phase);
    if (shape == "saw") return triangleWave(phase);
    return std::sin(phase);
}

} // namespace

GeneratorSynth::GeneratorSynth(double voltsFullScale) : voltsFullScale_(voltsFullScale) {}

void GeneratorSynth::set(const GeneratorSettings& settings) {
    const std::lock_guard lock(mutex_);
    settings_ = settings;
}

GeneratorSettings GeneratorSynth::settings() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

void GeneratorSynth::setVoltsFullScale(double volts) {
    const std::lock_guard lock(mutex_);
    // A zero or negative value is ignored and the previous one stays.
    if (volts > 0) voltsFullScale_ = volts;
}

void GeneratorSynth::render(float* interleaved, std::size_t frames, double rate) {
    GeneratorSettings s;
    double fullScale = 1;
    {
        const std::lock_guard lock(mutex_);
        s = settings_;
        fullScale = voltsFullScale_;
    }
    // When there are no frames or no positive rate, nothing is written and the voices keep their
    // phase and gain for the next block.
    if (frames == 0 || rate <= 0) return;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        Voice& v = voices_[ch];
        const GeneratorSetting& g = s[ch];
        const double target = g.on ? std::clamp(g.amp / fullScale, 0.0, 1.0) : 0.0;
        const double step = kTwoPiExact * std::max(g.freq, 0.0) / rate;
        // The amplitude glides from the last played value to the new one over the block, so a
        // change (switching on or off included) never clicks.
        const double from = v.gain;
        for (std::size_t n = 0; n < frames; ++n) {
            // A ramp from 0 to 1 over 4 frames gives 0.25, 0.5, 0.75 and 1.0, so the block ends
            // exactly on the target.
            const double gain =
                from + (target - from) * static_cast<double>(n + 1) / static_cast<double>(frames);
            interleaved[2 * n + ch] =
                gain == 0 ? 0.0f : static_cast<float>(gain * shapeValue(g.shape, v.phase));
            v.phase += step;
            // fmod rather than one subtraction, because a step exceeds a full turn when freq is
            // above rate.
            if (v.phase >= kTwoPiExact) v.phase = std::fmod(v.phase, kTwoPiExact);
        }
        v.gain = target;
    }
}

void GeneratorSynth::render(std::int16_t* interleaved, std::size_t frames, double rate) {
    // The scratch block grows to the largest block asked for and is reused after that.
    block_.resize(2 * frames);
    render(block_.data(), frames, rate);
    toPcm16(block_.data(), interleaved, 2 * frames);
}

void GeneratorSynth::toPcm16(const float* in, std::int16_t* out, std::size_t count) {
    // Values are scaled by 32767, so 1.0 gives 32767 and -1.0 gives -32767; anything beyond is
    // clamped before rounding.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(static_cast<double>(in[i]) * 32767.0, -32768.0, 32767.0)));
}

} // namespace tavo
