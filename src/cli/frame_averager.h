#pragma once
// Averaging over every frame of a recording with the window's modes: the running mean
// ((n − 1) × mean + new) / n of the time frame before the transform ("TIME"), of the complex
// spectra before the power step ("Fourier"), or of the power and cross spectra ("pwr sp"); the
// exponential average of the power and cross spectra ("EXP", time constant tau frames) and
// their peak hold ("PEAK"). Unlike the window's count it has no end: it runs for as many frames
// as the recording has.

#include "cli/batch_engine.h"

#include <vector>

namespace tavo::cli {

enum class AverageMode { None, Time, Power, Fourier, Exponential, Peak };

class FrameAverager {
  public:
    // tau: the exponential average's time constant in frames (read by Exponential only).
    FrameAverager(AverageMode mode, long long npoint, long long nline, int tau);
    // Analyzes the frame the engine holds and folds it into the averages; afterwards the
    // engine's buffers hold the averaged results (the frame's own with mode None).
    void analyze(BatchEngine& engine);
    // Frames analyzed so far.
    long long count() const { return count_; }

  private:
    AverageMode mode_;
    int tau_;
    long long count_ = 0;
    std::vector<double> wave_[2], re_[2], im_[2], pwr_[2], crsre_, crsim_;
};

} // namespace tavo::cli
