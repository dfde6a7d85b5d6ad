#pragma once
// The analysis of one frame, as every face performs it: a FrameSpec's window, the tables of
// its transform (the direct transforms' up to N = 1024, the FFT plan), and from two frames the
// spectra of lines 0 … K (line 0 the mean, lines above twice the Fourier sums, specim the sine
// sums), corrected by the window's coherent gain where the spec asks; from the spectra, the
// correlations as the screens form them.

#include "analysis/fft_plan.h"
#include "analysis/frame_spec.h"
#include "core/array2d.h"

#include <memory>
#include <vector>

namespace tavo {

class FrameKernel {
  public:
    explicit FrameKernel(const FrameSpec& spec);

    const FrameSpec& spec() const { return spec_; }
    long long lines() const { return k_; }
    // The window's N weights.
    const double* window() const { return window_.data(); }

    // Lines 0 … K of the frames a and b (N points each) into column 0 (ChA) and 1 (ChB) of
    // specre and specim (dimensioned 0 … K by 0 … 1). Without b only column 0 is formed (the
    // direct methods transform a in both).
    void transform(const double* a, const double* b, Array2D<double>& specre,
                   Array2D<double>& specim);

    // A channel's auto-correlation from its power spectrum: lags −N/2 … N/2 at
    // centre[−N/2] … centre[N/2].
    void autoCorrelation(const double* power, double* centre);
    // The cross-correlation from the cross spectrum, the same lags.
    void crossCorrelation(const double* crsre, const double* crsim, double* centre);

  private:
    // Builds the cosine and sine tables the direct methods' correlations read, once.
    void prepareCorrelations();

    FrameSpec spec_;
    long long k_;
    std::vector<double> window_;
    // The direct transforms' tables and working space (Normal and Fast only).
    Array2D<double> costab_, sintab_, pcos_, psin_, twcos_, twsin_;
    Array2D<double> stgare_, stgaim_, stgbre_, stgbim_;
    std::vector<double> block_;
    int p_ = 0, m_ = 0;
    // The FFT method's plan and lag sums.
    std::unique_ptr<FftPlan> plan_;
    std::vector<double> sums_;
};

} // namespace tavo
