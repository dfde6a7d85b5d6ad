#pragma once
// The FFT method of the batch program: the same spectra as the window's transforms (lines
// 0 … K = 100·N/256, line 0 the mean, lines above twice the Fourier sums over N points,
// specim the sine sums) computed with FFTW for any power of two N from 64 to 65536, and the
// correlations by the inverse transform.

#include "analysis/fft_plan.h"
#include "cli/batch_engine.h"
#include "cli/cli_options.h"
#include "core/frame_constants.h"

#include <string>
#include <vector>

namespace tavo::cli {

// What the lower screen shows and how the frame is timed, for the result's view.
struct ScreenSetting {
    std::string mode;    // dispmode
    int ch = 0;          // dispch
    std::string caption; // the mode label's caption
    std::string view;    // the view label's caption
    double dt = 0, df = 0;
};

class FftEngine : public BatchEngine {
  public:
    // Frames of o.n points weighted by o's window (and corrected by its coherent gain where o
    // asks for amplitude correction).
    FftEngine(const Options& o, ScreenSetting screen);

    // The lines of a frame of n points.
    static long long linesFor(long long n) { return frameLines(n); }

    long long npoint() const override { return n_; }
    double* wave(int ch) override { return wave_[ch].data(); }
    void transform() override;
    void powerstep() override;
    Spectra spectra() override;
    const double* window() const override { return window_.data(); }
    const double* correlation(int c, double& normalizer) override;
    FrameData result() override;

  private:
    long long n_, k_;
    bool corrected_;
    ScreenSetting screen_;
    std::vector<double> window_;
    std::vector<double> wave_[2];
    std::vector<double> specre_[2], specim_[2], pwrsp_[2], crsre_, crsim_;
    std::vector<double> corr_[3];
    double pwrsum_ = 0;
    FftPlan plan_;
    std::vector<double> sums_; // N lag sums, lag −L at N − L
};

} // namespace tavo::cli
