/*
 * Builds the window and the tables of one FrameSpec's transform once, then transforms frames and
 * forms correlations using whichever tables its method left. The constructor fills window_, then
 * either the Normal tables, the Fast tables and staging arrays, or the FFT plan and lag sums.
 * transform and both correlations branch on the same method. The Fast method has no Normal tables,
 * but its correlations read them, so prepareCorrelations builds them on the first correlation
 * call.
 */
#include "analysis/frame_kernel.h"

#include "analysis/correlations.h"
#include "analysis/direct_transforms.h"
#include "analysis/fft_transforms.h"
#include "analysis/window_shapes.h"
#include "core/number_text.h"

namespace tavo {

FrameKernel::FrameKernel(const FrameSpec& spec) : spec_(spec), k_(spec.lines()) {
    const auto n = static_cast<std::size_t>(spec.n);
    // Every weight starts at 1, so RECT needs no work of its own and FORC only has to zero the
    // points outside its range.
    window_.assign(n, 1);
    switch (spec.window) {
    case WindowKind::Hani:
        fillHanning(window_.data(), n);
        break;
    case WindowKind::Forc:
        // The comparison yields 1 for forceLeft ≤ i ≤ forceRight and 0 elsewhere: with 2 … 5 and N
        // = 8, points 2 to 5 weigh 1.
        for (std::size_t i = 0; i < n; ++i)
            window_[i] = static_cast<long long>(i) >= spec.forceLeft &&
                         static_cast<long long>(i) <= spec.forceRight;
        break;
    case WindowKind::Shape:
        fillWindow(spec.shape, spec.beta, window_.data(), n);
        break;
    case WindowKind::Rect:
        break;
    }
    const int points = static_cast<int>(spec.n);
    const int k = static_cast<int>(k_);
    if (spec.method == Method::Normal) {
        costab_.redim(points - 1, k);
        sintab_.redim(points - 1, k);
        fillNormalTables(points, k, costab_, sintab_);
    } else if (spec.method == Method::Fast) {
        // m_ is N divided by p_, rounded; the four staging arrays are sized to match, and block_
        // holds 2·m_ values.
        p_ = fastFactor(spec.n);
        m_ = static_cast<int>(roundEven(static_cast<double>(points) / p_));
        pcos_.redim(p_ - 1, p_ - 1);
        psin_.redim(p_ - 1, p_ - 1);
        twcos_.redim(m_ - 1, k);
        twsin_.redim(m_ - 1, k);
        fillFastTables(points, k, p_, m_, pcos_, psin_, twcos_, twsin_);
        for (Array2D<double>* s : {&stgare_, &stgaim_, &stgbre_, &stgbim_})
            s->redim(m_ - 1, p_ - 1);
        block_.assign(static_cast<std::size_t>(m_) * 2, 0.0);
    } else {
        plan_ = std::make_unique<FftPlan>(n);
        // sums_ is the N-point working buffer that both FFT correlations hand to their lag sums.
        sums_.assign(n, 0.0);
    }
}

void FrameKernel::transform(const double* a, const double* b, Array2D<double>& specre,
                            Array2D<double>& specim) {
    const int n = static_cast<int>(spec_.n);
    const int k = static_cast<int>(k_);
    // channels counts the frames given. b then stands in for a, so the direct methods always
    // receive two frames, while the FFT branch and the correction touch column 1 only when b was
    // given.
    const int channels = b ? 2 : 1;
    if (!b) b = a;
    switch (spec_.method) {
    case Method::Normal:
        dftNormal(n, k, window_.data(), a, b, {costab_, sintab_}, specre, specim);
        break;
    case Method::Fast:
        dftFast(n, k, window_.data(), a, b, {p_, m_, pcos_, psin_, twcos_, twsin_},
                {stgare_, stgaim_, stgbre_, stgbim_, block_.data()}, specre, specim);
        break;
    case Method::Fft:
        fftLines(*plan_, a, window_.data(), static_cast<std::size_t>(k), specre.column(0),
                 specim.column(0));
        if (channels == 2)
            fftLines(*plan_, b, window_.data(), static_cast<std::size_t>(k), specre.column(1),
                     specim.column(1));
        break;
    }
    if (spec_.amplitudeCorrection)
        for (int ch = 0; ch < channels; ++ch)
            correctAmplitude(window_.data(), static_cast<std::size_t>(n), specre.column(ch),
                             specim.column(ch), static_cast<std::size_t>(k + 1));
}

void FrameKernel::prepareCorrelations() {
    // The correlations of the direct methods run on the Normal method's tables, which the
    // Fast method's transform does not need: they are built with the first correlation (at
    // N = 1024 they cost most of what setting up the kernel costs).
    if (plan_ || !costab_.empty()) return;
    const int points = static_cast<int>(spec_.n);
    const int k = static_cast<int>(k_);
    costab_.redim(points - 1, k);
    sintab_.redim(points - 1, k);
    fillNormalTables(points, k, costab_, sintab_);
}

void FrameKernel::autoCorrelation(const double* power, double* centre) {
    prepareCorrelations();
    // With an FFT plan the lags come from the plan and sums_; otherwise they come from costab_,
    // which prepareCorrelations has ensured exists for the Fast method too.
    if (plan_)
        fftAutoCorrelation(*plan_, power, static_cast<std::size_t>(k_), sums_.data(), centre);
    else
        directAutoCorrelation(static_cast<int>(spec_.n), static_cast<int>(k_), costab_, power,
                              centre);
}

void FrameKernel::crossCorrelation(const double* crsre, const double* crsim, double* centre) {
    prepareCorrelations();
    // The direct cross-correlation needs the sine table as well as the cosine one, because the
    // cross spectrum has an imaginary part.
    if (plan_)
        fftCrossCorrelation(*plan_, crsre, crsim, static_cast<std::size_t>(k_), sums_.data(),
                            centre);
    else
        directCrossCorrelation(static_cast<int>(spec_.n), static_cast<int>(k_), {costab_, sintab_},
                               crsre, crsim, centre);
}

} // namespace tavo
