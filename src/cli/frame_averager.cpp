#include "cli/frame_averager.h"

#include <cstddef>

namespace tavo::cli {

namespace {

// Folds x into the running mean of n values (n counts x); the same arithmetic as the
// window's averaging, so a batch of up to its count gives its numbers exactly.
void fold(std::vector<double>& mean, double* x, double n) {
    for (std::size_t i = 0; i < mean.size(); ++i) {
        mean[i] = ((n - 1) * mean[i] + x[i]) / n;
        x[i] = mean[i];
    }
}

} // namespace

FrameAverager::FrameAverager(AverageMode mode, long long npoint, long long nline) : mode_(mode) {
    const auto points = static_cast<std::size_t>(npoint);
    const auto lines = static_cast<std::size_t>(nline + 1);
    for (int ch = 0; ch < 2; ++ch) {
        if (mode == AverageMode::Time) wave_[ch].assign(points, 0);
        if (mode == AverageMode::Fourier) {
            re_[ch].assign(lines, 0);
            im_[ch].assign(lines, 0);
        }
        if (mode == AverageMode::Power) pwr_[ch].assign(lines, 0);
    }
    if (mode == AverageMode::Power) {
        crsre_.assign(lines, 0);
        crsim_.assign(lines, 0);
    }
}

void FrameAverager::analyze(BatchEngine& engine) {
    ++count_;
    const auto n = static_cast<double>(count_);
    if (mode_ == AverageMode::Time)
        for (int ch = 0; ch < 2; ++ch) fold(wave_[ch], engine.wave(ch), n);
    engine.transform();
    if (mode_ == AverageMode::Fourier) {
        const Spectra s = engine.spectra();
        for (int ch = 0; ch < 2; ++ch) {
            fold(re_[ch], s.specre[ch], n);
            fold(im_[ch], s.specim[ch], n);
        }
        engine.powerstep();
    }
    if (mode_ == AverageMode::Power) {
        const Spectra s = engine.spectra();
        for (int ch = 0; ch < 2; ++ch) fold(pwr_[ch], s.pwrsp[ch], n);
        fold(crsre_, s.crsre, n);
        fold(crsim_, s.crsim, n);
    }
}

} // namespace tavo::cli
