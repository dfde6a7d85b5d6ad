#pragma once
// Level meters of the live input: for each channel the peak and the RMS of the samples that
// arrived since the last look (at most the newest tenth of a second), in dB re full scale, and
// a clip lamp that lights at a sample at or above 0.999 of full scale and stays lit for two
// seconds of input after the last such sample.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

class AudioInput;
// A level in dBFS as the meters show it: one decimal ("-1.0"), "-inf" for silence; a level
// that rounds to zero reads "0.0", never "-0.0".
std::string dbfsText(double dbfs);

class InputMeter {
  public:
    struct Channel {
        double peak = 0; // the largest |x| over full scale
        double rms = 0;  // the RMS over full scale
        bool clipped = false;
        // dBFS: the peak's, and the RMS's relative to a full-scale sine (AES17: a full-scale
        // sine reads 0 dBFS on both); −∞ for silence.
        double peakDbfs() const;
        double rmsDbfs() const;
    };

    // Reads what input received since the last call; the first call starts from its newest
    // tenth of a second.
    void update(const AudioInput& input);
    // Forgets the input (a new one starts afresh).
    void reset();
    const Channel& channel(int ch) const { return channels_[static_cast<std::size_t>(ch)]; }

  private:
    std::int64_t next_ = -1;
    std::array<std::int64_t, 2> clipUntil_{-1, -1};
    std::array<Channel, 2> channels_{};
    std::vector<double> block_;
};

} // namespace tavo
