#pragma once
// Measuring stimuli for a system under test: white noise, pink noise and a logarithmic sweep,
// in volts, rendered block by block. The output depends only on the setting and on how many
// samples came before, never on how they were cut into blocks, and a seed fixes the noise.
//
// The noises are periodic: one period is synthesised at start with exact line magnitudes (flat
// for white, falling 3 dB an octave for pink) and seeded random phases, then played round and
// round. So the spectrum holds its slope without a filter's ripple, and the RMS and the peak
// of what is played are known exactly, which a level given as a peak needs.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavo {

enum class StimulusKind { WhiteNoise, PinkNoise, LogSweep };

// How the level is given: the RMS or the peak of the signal, in volts.
enum class LevelKind { Rms, Peak };

struct StimulusLevel {
    LevelKind kind = LevelKind::Rms;
    double volts = 1;
    bool operator==(const StimulusLevel&) const = default;
};

struct SweepSetting {
    double startHz = 20;
    double endHz = 20000;
    double seconds = 1;
    bool repeat = true; // start again after each sweep; otherwise silence after one
    // Raised-cosine fade in at the start and out at the end of each sweep, so that neither the
    // start nor a repeat clicks. The level and the frequency law do not count the fades.
    double fadeSeconds = 0.005;
    bool operator==(const SweepSetting&) const = default;
};

struct StimulusSetting {
    StimulusKind kind = StimulusKind::PinkNoise;
    StimulusLevel level;
    SweepSetting sweep;
    std::uint64_t seed = 1;
    double rate = 48000;                            // samples per second
    std::size_t noisePeriod = std::size_t{1} << 18; // samples; a power of two
    bool operator==(const StimulusSetting&) const = default;
};

// Pink noise holds no lines below this frequency: a measurement needs nothing below the audio
// band, and a third of pink noise's power would otherwise go into the few lowest lines.
constexpr double kPinkLowHz = 10;

class StimulusSynth {
  public:
    // Settings out of range are brought to the nearest safe value: a rate that is not a
    // positive number up to 10 MHz to 48 kHz, sweep frequencies into 1 Hz … Nyquist, a sweep
    // from one sample to an hour long with fades of at most half of it, the noise period to a
    // power of two from 1024 up; a level that is not a finite positive number gives silence.
    explicit StimulusSynth(const StimulusSetting& setting);

    // The setting as it is played (after bringing it into range).
    const StimulusSetting& setting() const { return setting_; }

    // Writes the next n samples, in volts.
    void render(double* volts, std::size_t n);
    // Back to the first sample.
    void restart() { position_ = 0; }
    // Samples rendered since the start.
    std::uint64_t position() const { return position_; }

    // One sweep's length in samples (the law runs over setting().sweep.seconds).
    std::size_t sweepLength() const { return sweepLength_; }
    // The sweep's instantaneous frequency at t seconds into a sweep.
    double sweepFrequency(double t) const;

  private:
    double sweepSample(std::size_t n) const;

    StimulusSetting setting_;
    std::vector<double> period_; // the noise, one period in volts
    double amplitude_ = 0;       // the sweep's amplitude in volts
    std::size_t sweepLength_ = 1;
    std::size_t fadeLength_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace tavo
