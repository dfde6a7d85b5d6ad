#pragma once
// The two generators as sound: generator A on the left and B on the right, synthesised
// sample by sample with a running phase, so frequency changes never jump and amplitude
// changes glide over one block. The window side sets what to play; the audio side renders.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tavo {

// One generator as the panel shows it.
struct GeneratorSetting {
    bool on = false;
    std::string shape = "sin"; // "sin", "step" or "saw"
    double freq = 1;           // Hz
    double amp = 1;            // volts
    bool operator==(const GeneratorSetting&) const = default;
};

using GeneratorSettings = std::array<GeneratorSetting, 2>;

class GeneratorSynth {
  public:
    // Volts that reach full scale (a sample of 1.0).
    explicit GeneratorSynth(double voltsFullScale = 10);

    // Window side: the settings to play from the next block on.
    void set(const GeneratorSettings& settings);
    GeneratorSettings settings() const;
    void setVoltsFullScale(double volts);

    // Audio side: fills frames stereo frames (left A, right B) at the given rate, in -1 … 1.
    void render(float* interleaved, std::size_t frames, double rate);
    // The same, as 16-bit samples.
    void render(std::int16_t* interleaved, std::size_t frames, double rate);
    // Full-scale units (−1 … 1, clipped beyond) as 16-bit samples.
    static void toPcm16(const float* in, std::int16_t* out, std::size_t count);

  private:
    struct Voice {
        double phase = 0; // radians, kept in 0 … 2π
        double gain = 0;  // the amplitude last played, as a fraction of full scale
    };
    mutable std::mutex mutex_;
    GeneratorSettings settings_;
    double voltsFullScale_;
    std::array<Voice, 2> voices_;
    std::vector<float> block_; // the audio side's scratch block for 16-bit rendering
};

} // namespace tavo
