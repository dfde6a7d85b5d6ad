#include "cli/fft_engine.h"

#include "core/analyzer.h"

#include <cmath>
#include <fftw3.h>
#include <new>
#include <utility>

namespace tavo::cli {

namespace {

fftw_complex* complexOf(void* p) {
    return static_cast<fftw_complex*>(p);
}

} // namespace

FftEngine::FftEngine(long long npoint, int window, long long left, long long right,
                     ScreenSetting screen)
    : n_(npoint), k_(linesFor(npoint)), screen_(std::move(screen)) {
    const auto n = static_cast<std::size_t>(n_);
    const auto lines = static_cast<std::size_t>(k_ + 1);
    window_.assign(n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (window == 1)
            window_[i] =
                (1 - std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n_))) / 2;
        else if (window == 2)
            window_[i] = static_cast<long long>(i) >= left && static_cast<long long>(i) <= right;
    }
    for (int ch = 0; ch < 2; ++ch) {
        wave_[ch].assign(n, 0);
        specre_[ch].assign(lines, 0);
        specim_[ch].assign(lines, 0);
        pwrsp_[ch].assign(lines, 0);
    }
    crsre_.assign(lines, 0);
    crsim_.assign(lines, 0);

    in_ = fftw_alloc_real(n);
    out_ = fftw_alloc_complex(n / 2 + 1);
    if (in_ == nullptr || out_ == nullptr) throw std::bad_alloc();
    // The estimated plan is the same on every run, so a recording always gives the same
    // numbers to the last digit.
    forward_ = fftw_plan_dft_r2c_1d(static_cast<int>(n_), in_, complexOf(out_), FFTW_ESTIMATE);
    inverse_ = fftw_plan_dft_c2r_1d(static_cast<int>(n_), complexOf(out_), in_, FFTW_ESTIMATE);
    if (forward_ == nullptr || inverse_ == nullptr) throw std::bad_alloc();
}

FftEngine::~FftEngine() {
    if (forward_ != nullptr) fftw_destroy_plan(static_cast<fftw_plan>(forward_));
    if (inverse_ != nullptr) fftw_destroy_plan(static_cast<fftw_plan>(inverse_));
    fftw_free(in_);
    fftw_free(out_);
}

void FftEngine::transform() {
    const auto n = static_cast<std::size_t>(n_);
    const double nd = static_cast<double>(n_);
    for (int ch = 0; ch < 2; ++ch) {
        const double* x = wave_[ch].data();
        for (std::size_t i = 0; i < n; ++i) in_[i] = x[i] * window_[i];
        fftw_execute(static_cast<fftw_plan>(forward_));
        const fftw_complex* X = complexOf(out_);
        // FFTW sums x·e^(−j2πkn/N): the cosine sums are the real parts, the sine sums the
        // negated imaginary parts.
        double* re = specre_[ch].data();
        double* im = specim_[ch].data();
        re[0] = X[0][0] / nd;
        im[0] = -X[0][1] / nd;
        for (long long k = 1; k <= k_; ++k) {
            re[k] = X[k][0] / nd * 2;
            im[k] = -X[k][1] / nd * 2;
        }
    }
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

void FftEngine::inverseToLags(int c, bool even) {
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t half = n / 2;
    fftw_execute(static_cast<fftw_plan>(inverse_));
    // in_[L] is the correlation at lag L, circularly: lag −L sits at N − L.
    std::vector<double>& corr = corr_[c];
    corr.assign(n + 1, 0);
    for (std::size_t lag = 0; lag <= half; ++lag) {
        corr[half + lag] = in_[lag];
        corr[half - lag] = even || lag == 0 ? in_[lag] : in_[(n - lag) % n];
    }
}

FrameData FftEngine::result() {
    if (screen_.mode == "CORR") {
        fftw_complex* Y = complexOf(out_);
        const std::size_t half = static_cast<std::size_t>(n_) / 2;
        // The lag sums are w(k)·(value of line k)·e^(+j2πkL/N) with w(0) = 1/2 and w(k) = 1:
        // the inverse transform adds each line twice (with its mirror), hence the halves.
        auto load = [&](const double* re, const double* im) {
            for (std::size_t k = 0; k <= half; ++k) Y[k][0] = Y[k][1] = 0;
            Y[0][0] = 0.5 * re[0];
            for (long long k = 1; k <= k_; ++k) {
                Y[k][0] = re[k] / 2;
                Y[k][1] = im == nullptr ? 0 : im[k] / 2;
            }
        };
        const int c = screen_.ch;
        if (c < 2) {
            load(pwrsp_[c].data(), nullptr);
            inverseToLags(c, true);
        } else {
            load(crsre_.data(), crsim_.data());
            inverseToLags(2, false);
            // The normalizer: ChA's lag-0 value or the largest magnitude over all lags.
            const double* p = pwrsp_[0].data();
            double sum = 0.5 * p[0];
            for (long long k = 1; k <= k_; ++k) sum += p[k];
            for (double v : corr_[2])
                if (sum < std::fabs(v)) sum = std::fabs(v);
            pwrsum_ = sum;
        }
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
