/*
 * Computes frame spectra with an FFT plan sized to N. The constructor builds the weighting window
 * and zeroes every buffer once. transform fills the complex lines of both channels from wave_,
 * then the power and cross spectra. correlation inverts those spectra into a lag buffer centred on
 * lag zero. spectra and result hand out pointers into the engine's own buffers, not copies, so
 * their contents change with the next transform.
 */
#include "cli/fft_engine.h"

#include "analysis/correlations.h"
#include "analysis/fft_transforms.h"
#include "analysis/power_spectra.h"
#include "analysis/window_shapes.h"
#include "instrument/analyzer.h"

#include <cmath>
#include <utility>

namespace tavo::cli {

FftEngine::FftEngine(const Options& o, ScreenSetting screen)
    : n_(o.n), k_(linesFor(o.n)), corrected_(o.amplitudeCorrection), screen_(std::move(screen)),
      plan_(static_cast<std::size_t>(o.n)) {
    const auto n = static_cast<std::size_t>(n_);
    const auto lines = static_cast<std::size_t>(k_ + 1);
    // Window 0, or any value other than 1 to 3, leaves every weight at 1, which is a rectangular
    // window.
    window_.assign(n, 1);
    if (o.window == 1)
        fillHanning(window_.data(), n);
    else if (o.window == 2)
        for (std::size_t i = 0; i < n; ++i)
            window_[i] = static_cast<long long>(i) >= o.forceLeft &&
                         static_cast<long long>(i) <= o.forceRight;
    else if (o.window == 3)
        fillWindow(o.shape, o.beta, window_.data(), n);
    for (int ch = 0; ch < 2; ++ch) {
        wave_[ch].assign(n, 0);
        specre_[ch].assign(lines, 0);
        specim_[ch].assign(lines, 0);
        pwrsp_[ch].assign(lines, 0);
    }
    crsre_.assign(lines, 0);
    crsim_.assign(lines, 0);
    // sums_ is scratch shared by the auto- and cross-correlation routines.
    sums_.assign(n, 0);
}

void FftEngine::transform() {
    for (int ch = 0; ch < 2; ++ch)
        fftLines(plan_, wave_[ch].data(), window_.data(), static_cast<std::size_t>(k_),
                 specre_[ch].data(), specim_[ch].data());
    // Correction runs on the complex lines before the power step, so the power and cross spectra
    // inherit it.
    if (corrected_)
        for (int ch = 0; ch < 2; ++ch)
            correctAmplitude(window_.data(), static_cast<std::size_t>(n_), specre_[ch].data(),
                             specim_[ch].data(), static_cast<std::size_t>(k_ + 1));
    powerstep();
}

// Rebuilds the power and cross spectra from whatever the complex lines hold now. This lets a
// caller redo the step after replacing those lines, as the Fourier average does.
void FftEngine::powerstep() {
    const double* const re[2] = {specre_[0].data(), specre_[1].data()};
    const double* const im[2] = {specim_[0].data(), specim_[1].data()};
    formPowerSpectra(re, im, static_cast<std::size_t>(k_ + 1),
                     {{pwrsp_[0].data(), pwrsp_[1].data()}, crsre_.data(), crsim_.data()});
}

Spectra FftEngine::spectra() {
    Spectra s;
    s.nline = k_;
    for (int ch = 0; ch < 2; ++ch) {
        s.specre[ch] = specre_[ch].data();
        s.specim[ch] = specim_[ch].data();
        s.pwrsp[ch] = pwrsp_[ch].data();
    }
    s.crsre = crsre_.data();
    s.crsim = crsim_.data();
    return s;
}

const double* FftEngine::correlation(int c, double& normalizer) {
    const auto k = static_cast<std::size_t>(k_);
    const auto half = static_cast<std::size_t>(n_ / 2);
    std::vector<double>& corr = corr_[c];
    // The buffer has N + 1 slots with lag zero at index N/2, so lags run from −N/2 to +N/2. N =
    // 1024 puts the centre at 512.
    corr.assign(static_cast<std::size_t>(n_ + 1), 0);
    double* centre = corr.data() + half;
    if (c < 2) {
        fftAutoCorrelation(plan_, pwrsp_[c].data(), k, sums_.data(), centre);
        // For an auto-correlation, the value at lag zero is the normalizer.
        normalizer = centre[0];
        return corr.data();
    }
    fftCrossCorrelation(plan_, crsre_.data(), crsim_.data(), k, sums_.data(), centre);
    // The cross case derives its normalizer from ChA's power spectrum and the centred result. It
    // keeps the value in pwrsum_ so result() can report it.
    pwrsum_ = crossCorrelationScale(pwrsp_[0].data(), k, centre, static_cast<long>(half));
    normalizer = pwrsum_;
    return corr.data();
}

FrameData FftEngine::result() {
    // Only the CORR screen computes a correlation here, for the index in screen_.ch. In other
    // modes corr_ stays as earlier calls left it.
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
        d.wave[ch] = wave_[ch].data();
        d.specre[ch] = specre_[ch].data();
        d.specim[ch] = specim_[ch].data();
        d.pwrsp[ch] = pwrsp_[ch].data();
    }
    d.crsre = crsre_.data();
    d.crsim = crsim_.data();
    // An empty corr_ entry means that correlation was never computed, and it is passed on as null.
    for (int c = 0; c < 3; ++c) d.corrbuf[c] = corr_[c].empty() ? nullptr : corr_[c].data();
    d.pwrsum = pwrsum_;
    return d;
}

} // namespace tavo::cli
