#include "cli/fft_engine.h"

#include "analysis/fft_transforms.h"
#include "analysis/window_shapes.h"
#include "core/analyzer.h"

#include <cmath>
#include <utility>

namespace tavo::cli {

FftEngine::FftEngine(const Options& o, ScreenSetting screen)
    : n_(o.n), k_(linesFor(o.n)), corrected_(o.amplitudeCorrection), screen_(std::move(screen)),
      plan_(static_cast<std::size_t>(o.n)) {
    const auto n = static_cast<std::size_t>(n_);
    const auto lines = static_cast<std::size_t>(k_ + 1);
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
    sums_.assign(n, 0);
}

void FftEngine::transform() {
    for (int ch = 0; ch < 2; ++ch)
        fftLines(plan_, wave_[ch].data(), window_.data(), static_cast<std::size_t>(k_),
                 specre_[ch].data(), specim_[ch].data());
    if (corrected_)
        for (int ch = 0; ch < 2; ++ch)
            correctAmplitude(window_.data(), static_cast<std::size_t>(n_), specre_[ch].data(),
                             specim_[ch].data(), static_cast<std::size_t>(k_ + 1));
    powerstep();
}

void FftEngine::powerstep() {
    for (long long k = 0; k <= k_; ++k) {
        const double ar = specre_[0][static_cast<std::size_t>(k)];
        const double ai = specim_[0][static_cast<std::size_t>(k)];
        const double br = specre_[1][static_cast<std::size_t>(k)];
        const double bi = specim_[1][static_cast<std::size_t>(k)];
        pwrsp_[0][static_cast<std::size_t>(k)] = ar * ar + ai * ai;
        pwrsp_[1][static_cast<std::size_t>(k)] = br * br + bi * bi;
        crsre_[static_cast<std::size_t>(k)] = ar * br + ai * bi;
        crsim_[static_cast<std::size_t>(k)] = br * ai - ar * bi;
    }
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

void FftEngine::sumsToLags(int c, bool even) {
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t half = n / 2;
    std::vector<double>& corr = corr_[c];
    corr.assign(n + 1, 0);
    for (std::size_t lag = 0; lag <= half; ++lag) {
        corr[half + lag] = sums_[lag];
        corr[half - lag] = even || lag == 0 ? sums_[lag] : sums_[(n - lag) % n];
    }
}

const double* FftEngine::correlation(int c, double& normalizer) {
    const auto k = static_cast<std::size_t>(k_);
    if (c < 2) {
        const double* p = pwrsp_[c].data();
        fftCosineSineSums(plan_, 0.5 * p[0], p, nullptr, 0, k, sums_.data());
        sumsToLags(c, true);
        normalizer = corr_[c][static_cast<std::size_t>(n_ / 2)];
        return corr_[c].data();
    }
    fftCosineSineSums(plan_, 0.5 * crsre_[0], crsre_.data(), crsim_.data(), -1, k, sums_.data());
    sumsToLags(2, false);
    const double* p = pwrsp_[0].data();
    double sum = 0.5 * p[0];
    for (long long j = 1; j <= k_; ++j) sum += p[j];
    for (double v : corr_[2])
        if (sum < std::fabs(v)) sum = std::fabs(v);
    pwrsum_ = sum;
    normalizer = sum;
    return corr_[2].data();
}

FrameData FftEngine::result() {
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
    for (int c = 0; c < 3; ++c) d.corrbuf[c] = corr_[c].empty() ? nullptr : corr_[c].data();
    d.pwrsum = pwrsum_;
    return d;
}

} // namespace tavo::cli
