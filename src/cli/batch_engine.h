#pragma once
// What the batch program asks of an analysis method: a time frame to fill, its transform
// into spectra and the power step, and at the end the view of the buffers a screen shows.

#include "files/frame_rows.h"

namespace tavo::cli {

// The spectra of lines 0 … nline, writable so the averaging can replace them by means.
struct Spectra {
    long long nline = 0;
    double* specre[2] = {nullptr, nullptr};
    double* specim[2] = {nullptr, nullptr};
    double* pwrsp[2] = {nullptr, nullptr};
    double* crsre = nullptr;
    double* crsim = nullptr;
};

class BatchEngine {
  public:
    virtual ~BatchEngine() = default;
    virtual long long npoint() const = 0;
    // Points 0 … N − 1 of channel ch (0 ChA, 1 ChB), to be filled before transform().
    virtual double* wave(int ch) = 0;
    // Windows and transforms the frame and forms the power and cross spectra.
    virtual void transform() = 0;
    // Forms the power and cross spectra again from the (averaged) complex spectra.
    virtual void powerstep() = 0;
    virtual Spectra spectra() = 0;
    // The analysis window's N values the transform weights the frame with.
    virtual const double* window() const = 0;
    // Forms correlation c (0 ChA's, 1 ChB's auto-correlation, 2 the cross-correlation) from
    // the current spectra: N + 1 values for the lags −N/2 … N/2. normalizer receives what the
    // saved file divides by: the lag-0 value, or for the cross-correlation the larger of ChA's
    // lag-0 power and the largest magnitude over all lags.
    virtual const double* correlation(int c, double& normalizer) = 0;
    // Completes what the shown mode needs beyond the spectra (the correlations) and returns
    // the view of the lower screen's buffers that its saved file is written from.
    virtual FrameData result() = 0;
};

} // namespace tavo::cli
