/*
 * Offers the same batch-engine interface as FftEngine, but the transform and correlations are done
 * by a kernel built from frameSpec(o), and the buffers are two-column matrices. transform hands
 * the two wave columns to the kernel, which fills the complex lines, and powerstep then forms the
 * power and cross spectra. correlation and result use the same centred layout and normalizers as
 * FftEngine, so both engines return frames of the same shape.
 */
#include "cli/frame_engine.h"

#include "analysis/correlations.h"
#include "analysis/power_spectra.h"

#include <cmath>
#include <utility>

namespace tavo::cli {

FrameEngine::FrameEngine(const Options& o, ScreenSetting screen)
    : n_(o.n), k_(linesFor(o.n)), screen_(std::move(screen)), kernel_(frameSpec(o)) {
    // Sizes are passed as last indices: N − 1 for the wave and K for the spectra, matching the K +
    // 1 entries the cross buffers get below.
    const int last = static_cast<int>(n_ - 1);
    const int k = static_cast<int>(k_);
    wave_.redim(last, 1);
    specre_.redim(k, 1);
    specim_.redim(k, 1);
    pwrsp_.redim(k, 1);
    crsre_.assign(static_cast<std::size_t>(k_ + 1), 0);
    crsim_.assign(static_cast<std::size_t>(k_ + 1), 0);
}

void FrameEngine::transform() {
    // The kernel writes the complex lines straight into the matrices, and powerstep then derives
    // the power and cross spectra from them.
    kernel_.transform(wave_.column(0), wave_.column(1), specre_, specim_);
    powerstep();
}

void FrameEngine::powerstep() {
    const double* const re[2] = {specre_.column(0), specre_.column(1)};
    const double* const im[2] = {specim_.column(0), specim_.column(1)};
    formPowerSpectra(re, im, static_cast<std::size_t>(k_ + 1),
                     {{pwrsp_.column(0), pwrsp_.column(1)}, crsre_.data(), crsim_.data()});
}

Spectra FrameEngine::spectra() {
    Spectra s;
    s.nline = k_;
    for (int ch = 0; ch < 2; ++ch) {
        s.specre[ch] = specre_.column(ch);
        s.specim[ch] = specim_.column(ch);
        s.pwrsp[ch] = pwrsp_.column(ch);
    }
    s.crsre = crsre_.data();
    s.crsim = crsim_.data();
    return s;
}

const double* FrameEngine::correlation(int c, double& normalizer) {
    const auto k = static_cast<std::size_t>(k_);
    const auto half = static_cast<std::size_t>(n_ / 2);
    std::vector<double>& corr = corr_[c];
    // There are N + 1 slots centred at N/2. N = 256 gives lags −128 … 128 around index 128.
    corr.assign(static_cast<std::size_t>(n_ + 1), 0);
    double* centre = corr.data() + half;
    if (c < 2) {
        kernel_.autoCorrelation(pwrsp_.column(c), centre);
        // Lag zero of the auto-correlation is its normalizer.
        normalizer = centre[0];
        return corr.data();
    }
    kernel_.crossCorrelation(crsre_.data(), crsim_.data(), centre);
    // pwrsum_ keeps the cross normalizer so that result() can report it.
    pwrsum_ = crossCorrelationScale(pwrsp_.column(0), k, centre, static_cast<long>(half));
    normalizer = pwrsum_;
    return corr.data();
}

FrameData FrameEngine::result() {
    // Only the CORR screen computes its correlation here, for the index in screen_.ch.
    if (screen_.mode == "CORR") {
        double normalizer = 0;
        correlation(screen_.ch, normalizer);
    }

    FrameData d;
    d.mode = screen_.mode;
    d.ch = screen_.ch;
    d.caption = screen_.caption;
    d.view = screen_.view;
    d.npoint = n_;
    d.nline = k_;
    d.dt = screen_.dt;
    d.df = screen_.df;
    for (int ch = 0; ch < 2; ++ch) {
        d.wave[ch] = wave_.column(ch);
        d.specre[ch] = specre_.column(ch);
        d.specim[ch] = specim_.column(ch);
        d.pwrsp[ch] = pwrsp_.column(ch);
    }
    d.crsre = crsre_.data();
    d.crsim = crsim_.data();
    // Correlations that were never computed are reported as null.
    for (int c = 0; c < 3; ++c) d.corrbuf[c] = corr_[c].empty() ? nullptr : corr_[c].data();
    d.pwrsum = pwrsum_;
    return d;
}

} // namespace tavo::cli
