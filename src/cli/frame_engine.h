#pragma once
// The batch program's analysis of a frame: the frame kernel of the options' spec (any method,
// window and correction), the frames' buffers, the power and cross spectra, and the
// correlations and the view of the buffers a screen shows.

#include "analysis/frame_kernel.h"
#include "cli/batch_engine.h"
#include "cli/cli_options.h"
#include "core/array2d.h"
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

class FrameEngine : public BatchEngine {
  public:
    // Frames of o.n points analyzed as o asks (method, window, amplitude correction).
    FrameEngine(const Options& o, ScreenSetting screen);

    // The lines of a frame of n points.
    static long long linesFor(long long n) { return frameLines(n); }

    long long npoint() const override { return n_; }
    double* wave(int ch) override { return wave_.column(ch); }
    void transform() override;
    void powerstep() override;
    Spectra spectra() override;
    const double* window() const override { return kernel_.window(); }
    const double* correlation(int c, double& normalizer) override;
    FrameData result() override;

  private:
    long long n_, k_;
    ScreenSetting screen_;
    FrameKernel kernel_;
    Array2D<double> wave_, specre_, specim_, pwrsp_;
    std::vector<double> crsre_, crsim_;
    std::vector<double> corr_[3];
    double pwrsum_ = 0;
};

} // namespace tavo::cli
