/*
 * Keeps running averages for one AverageMode across frames. The constructor sizes only the buffers
 * that mode uses. analyze folds each frame in, before or after the engine's transform depending on
 * the mode. The fold helpers receive the frame count including the current frame and leave the
 * average in the engine's buffers.
 */
#include "cli/frame_averager.h"

#include "analysis/frame_averaging.h"

#include <cstddef>

namespace tavo::cli {

FrameAverager::FrameAverager(AverageMode mode, long long npoint, long long nline, int tau)
    : mode_(mode), tau_(tau) {
    const auto points = static_cast<std::size_t>(npoint);
    const auto lines = static_cast<std::size_t>(nline + 1);
    // Exponential average and peak hold share the power buffers with the plain power mean. Only
    // these three modes keep cross spectra.
    const bool powers =
        mode == AverageMode::Power || mode == AverageMode::Exponential || mode == AverageMode::Peak;
    for (int ch = 0; ch < 2; ++ch) {
        if (mode == AverageMode::Time) wave_[ch].assign(points, 0);
        if (mode == AverageMode::Fourier) {
            re_[ch].assign(lines, 0);
            im_[ch].assign(lines, 0);
        }
        if (powers) pwr_[ch].assign(lines, 0);
    }
    if (powers) {
        crsre_.assign(lines, 0);
        crsim_.assign(lines, 0);
    }
}

void FrameAverager::analyze(BatchEngine& engine) {
    // The count is incremented first, so the first frame folds with n = 1 and its mean is that
    // frame itself.
    ++count_;
    const auto n = static_cast<double>(count_);
    // Time averaging has to precede transform so that the spectra come from the averaged wave.
    if (mode_ == AverageMode::Time)
        for (int ch = 0; ch < 2; ++ch)
            foldMean(wave_[ch].data(), engine.wave(ch), wave_[ch].size(), n);
    engine.transform();
    const Spectra s = engine.spectra();
    const auto lines = static_cast<std::size_t>(s.nline + 1);
    if (mode_ == AverageMode::Fourier) {
        for (int ch = 0; ch < 2; ++ch) {
            foldMean(re_[ch].data(), s.specre[ch], lines, n);
            foldMean(im_[ch].data(), s.specim[ch], lines, n);
        }
        // The power spectra must be rebuilt from the averaged complex lines, because transform
        // formed them from the single frame.
        engine.powerstep();
    }
    // held names this averager's buffers, which stay empty in modes that do not use them. Only the
    // matching fold below reads them.
    const PowerSpectra held{{pwr_[0].data(), pwr_[1].data()}, crsre_.data(), crsim_.data()};
    const PowerSpectra frame{{s.pwrsp[0], s.pwrsp[1]}, s.crsre, s.crsim};
    if (mode_ == AverageMode::Power) foldPowerMean(held, frame, lines, n);
    if (mode_ == AverageMode::Exponential) foldPowerExponential(held, frame, lines, n, tau_);
    if (mode_ == AverageMode::Peak) foldPeakHold(held, frame, lines, n);
}

} // namespace tavo::cli
