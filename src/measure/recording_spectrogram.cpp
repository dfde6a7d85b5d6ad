#include "measure/recording_spectrogram.h"

#include "analysis/fft_transforms.h"

#include <algorithm>

namespace tavo {

RecordingSpectrogram::RecordingSpectrogram(FrameReader read, Frames frames,
                                           SpectrogramSignal signal, int columns)
    : read_(std::move(read)), frames_(std::move(frames)), signal_(signal),
      plan_(static_cast<std::size_t>(frames_.n)) {
    const std::int64_t n = frames_.n;
    // Frame starts 0 … points − N; a recording shorter than a frame still gives the one frame
    // (the reader goes on past its end as playback does).
    const std::int64_t starts = std::max<std::int64_t>(1, frames_.points - n + 1);
    columns_ = static_cast<int>(std::clamp<std::int64_t>(columns, 1, starts));
    for (int c = 0; c < columns_; ++c) {
        const std::int64_t first = columnStart(c);
        const std::int64_t end = c + 1 < columns_ ? columnStart(c + 1) : starts;
        total_ += std::max<std::int64_t>(1, (end - first + n - 1) / n);
    }
    const auto lines = static_cast<std::size_t>(frames_.nline) + 1;
    ring_.reset(frames_.nline + 1, columns_);
    sum_.reset(frames_.nline + 1);
    a_.resize(static_cast<std::size_t>(n));
    b_.resize(static_cast<std::size_t>(n));
    for (auto* v : {&reA_, &imA_, &reB_, &imB_, &pa_, &pb_, &cre_, &cim_, &values_})
        v->resize(lines);
    next_ = columnStart(0);
}

std::int64_t RecordingSpectrogram::columnStart(int c) const {
    const std::int64_t starts = std::max<std::int64_t>(1, frames_.points - frames_.n + 1);
    // c · starts / columns without overflow for any recording this program opens.
    return static_cast<std::int64_t>(static_cast<long double>(c) * starts / columns_);
}

void RecordingSpectrogram::transform(const double* x, double* power, double* re, double* im) {
    fftLines(plan_, x, frames_.window.data(), static_cast<std::size_t>(frames_.nline), re, im);
    for (int k = 0; k <= frames_.nline; ++k) power[k] = re[k] * re[k] + im[k] * im[k];
}

bool RecordingSpectrogram::step(int count) {
    const std::int64_t n = frames_.n;
    const std::int64_t starts = std::max<std::int64_t>(1, frames_.points - n + 1);
    const bool useA = signal_ != SpectrogramSignal::ChB;
    const bool useB = signal_ != SpectrogramSignal::ChA;
    for (int done = 0; done < count && column_ < columns_; ++done) {
        if (!read_(next_, n, a_.data(), b_.data())) return false;
        if (frames_.divisor != 1) {
            for (auto& x : a_) x /= frames_.divisor;
            for (auto& x : b_) x /= frames_.divisor;
        }
        if (useA) transform(a_.data(), pa_.data(), reA_.data(), imA_.data());
        if (useB) transform(b_.data(), pb_.data(), reB_.data(), imB_.data());
        if (signal_ == SpectrogramSignal::Coherence) {
            // ChA times the conjugate of ChB, as the analyzer's power step forms it.
            for (int k = 0; k <= frames_.nline; ++k) {
                cre_[k] = reA_[k] * reB_[k] + imA_[k] * imB_[k];
                cim_[k] = reB_[k] * imA_[k] - reA_[k] * imB_[k];
            }
        }
        sum_.add(useA ? pa_.data() : nullptr, useB ? pb_.data() : nullptr,
                 signal_ == SpectrogramSignal::Coherence ? cre_.data() : nullptr,
                 signal_ == SpectrogramSignal::Coherence ? cim_.data() : nullptr);
        ++analysed_;
        const std::int64_t end = column_ + 1 < columns_ ? columnStart(column_ + 1) : starts;
        next_ += n;
        if (next_ >= end) {
            sum_.values(signal_, values_.data());
            ring_.push(static_cast<double>(columnStart(column_)) / frames_.rate, values_.data());
            sum_.reset(frames_.nline + 1);
            ++column_;
            if (column_ < columns_) next_ = columnStart(column_);
        }
    }
    return true;
}

double RecordingSpectrogram::progress() const {
    return total_ > 0 ? static_cast<double>(analysed_) / static_cast<double>(total_) : 1.0;
}

} // namespace tavo
