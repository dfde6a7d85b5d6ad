/*
 * Builds the spectrogram column by column. The constructor splits the frame starts 0 … points − N
 * among the columns and counts the frames each column will take. Each step reads a frame through
 * the reader and scales it by the divisor. It then transforms the channels the signal needs and
 * adds their powers, and for coherence their cross spectrum, into the running sum. When a column's
 * frames are done, the sum's values go into the ring, stamped with the column's first start in
 * seconds, and the sum starts over.
 */
#include "measure/recording_spectrogram.h"

#include <algorithm>

namespace tavo {

RecordingSpectrogram::RecordingSpectrogram(FrameReader read, Frames frames,
                                           SpectrogramSignal signal, int columns)
    : read_(std::move(read)), frames_(std::move(frames)), n_(frames_.spec.n),
      nline_(static_cast<int>(frames_.spec.lines())), kernel_(frames_.spec), signal_(signal) {
    const std::int64_t n = n_;
    // Frame starts 0 … points − N; a recording shorter than a frame still gives the one frame
    // (the reader goes on past its end as playback does).
    const std::int64_t starts = std::max<std::int64_t>(1, frames_.points - n + 1);
    // Never more columns than frame starts, so no column is empty; a requested count of zero or
    // less still gives one column.
    columns_ = static_cast<int>(std::clamp<std::int64_t>(columns, 1, starts));
    for (int c = 0; c < columns_; ++c) {
        const std::int64_t first = columnStart(c);
        const std::int64_t end = c + 1 < columns_ ? columnStart(c + 1) : starts;
        // The frames a column reads are its share of the starts rounded up to whole frames, at
        // least one. With 10000 points, N = 1024 and 4 columns, starts = 8977 and column 0 covers
        // starts 0 … 2243, so (2244 + 1023) / 1024 = 3 frames, at 0, 1024 and 2048.
        total_ += std::max<std::int64_t>(1, (end - first + n - 1) / n);
    }
    const auto lines = static_cast<std::size_t>(nline_) + 1;
    ring_.reset(nline_ + 1, columns_);
    sum_.reset(nline_ + 1);
    a_.resize(static_cast<std::size_t>(n));
    b_.resize(static_cast<std::size_t>(n));
    specre_.redim(nline_, 1);
    specim_.redim(nline_, 1);
    for (auto* v : {&pa_, &pb_, &cre_, &cim_, &values_}) v->resize(lines);
    next_ = columnStart(0);
}

std::int64_t RecordingSpectrogram::columnStart(int c) const {
    const std::int64_t starts = std::max<std::int64_t>(1, frames_.points - n_ + 1);
    // c · starts / columns without overflow for any recording this program opens.
    return static_cast<std::int64_t>(static_cast<long double>(c) * starts / columns_);
}

void RecordingSpectrogram::power(int ch, double* power) {
    const double* re = specre_.column(ch);
    const double* im = specim_.column(ch);
    for (int k = 0; k <= nline_; ++k) power[k] = re[k] * re[k] + im[k] * im[k];
}

bool RecordingSpectrogram::step(int count) {
    const std::int64_t n = n_;
    const std::int64_t starts = std::max<std::int64_t>(1, frames_.points - n + 1);
    const bool useA = signal_ != SpectrogramSignal::ChB;
    const bool useB = signal_ != SpectrogramSignal::ChA;
    for (int done = 0; done < count && column_ < columns_; ++done) {
        // A failed read leaves next_ and analysed_ unchanged, so a later step reads the same frame
        // again.
        if (!read_(next_, n, a_.data(), b_.data())) return false;
        if (frames_.divisor != 1) {
            for (auto& x : a_) x /= frames_.divisor;
            for (auto& x : b_) x /= frames_.divisor;
        }
        // A channel shown alone is transformed alone, into column 0.
        kernel_.transform(useA ? a_.data() : b_.data(), useA && useB ? b_.data() : nullptr, specre_,
                          specim_);
        if (useA) power(0, pa_.data());
        if (useB) power(useA ? 1 : 0, pb_.data());
        if (signal_ == SpectrogramSignal::Coherence) {
            // ChA times the conjugate of ChB, as the analyzer's power step forms it.
            const double *reA = specre_.column(0), *imA = specim_.column(0);
            const double *reB = specre_.column(1), *imB = specim_.column(1);
            for (int k = 0; k <= nline_; ++k) {
                cre_[k] = reA[k] * reB[k] + imA[k] * imB[k];
                cim_[k] = reB[k] * imA[k] - reA[k] * imB[k];
            }
        }
        sum_.add(useA ? pa_.data() : nullptr, useB ? pb_.data() : nullptr,
                 signal_ == SpectrogramSignal::Coherence ? cre_.data() : nullptr,
                 signal_ == SpectrogramSignal::Coherence ? cim_.data() : nullptr);
        ++analysed_;
        // The last column runs to starts, one past the last possible frame start.
        const std::int64_t end = column_ + 1 < columns_ ? columnStart(column_ + 1) : starts;
        next_ += n;
        // The column closes once the next frame would start at or past the next column's first
        // start; in the example above, the frame at 2048 moves next_ to 3072, which closes column
        // 0.
        if (next_ >= end) {
            sum_.values(signal_, values_.data());
            ring_.push(static_cast<double>(columnStart(column_)) / frames_.rate, values_.data());
            sum_.reset(nline_ + 1);
            ++column_;
            // Each column's frames begin at its own first start, not where the previous column's
            // last frame ended.
            if (column_ < columns_) next_ = columnStart(column_);
        }
    }
    return true;
}

double RecordingSpectrogram::progress() const {
    // Advances from 0 to 1 as frames are analysed, counted against the total worked out in the
    // constructor.
    return total_ > 0 ? static_cast<double>(analysed_) / static_cast<double>(total_) : 1.0;
}

} // namespace tavo
