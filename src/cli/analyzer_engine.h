#pragma once
// The window's own analysis for the batch program: frames go through the analyzer's
// transform ("Fast" or "Normal") and power step at N = 256, 512 or 1024, so a frame gives
// exactly the numbers the window gives and saves.

#include "cli/batch_engine.h"
#include "instrument/analyzer.h"

namespace tavo::cli {

class AnalyzerEngine : public BatchEngine {
  public:
    // a is set up for the frame (N, method, window, mode); averaging stays off in it.
    explicit AnalyzerEngine(Analyzer& a) : a_(a) {}
    long long npoint() const override { return a_.npoint; }
    double* wave(int ch) override { return a_.wave.column(ch); }
    void transform() override;
    void powerstep() override { a_.powerstep(); }
    Spectra spectra() override;
    const double* window() const override { return a_.wintab.column(a_.winidx); }
    const double* correlation(int c, double& normalizer) override;
    FrameData result() override;

  private:
    Analyzer& a_;
};

} // namespace tavo::cli
