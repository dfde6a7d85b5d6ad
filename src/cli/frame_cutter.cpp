/*
 * Streams fixed-length frames from one or two SampleStreams, keeping one N-point buffer per
 * channel. The first call to next skips start points and reads a whole frame. Later calls either
 * slide the buffer by hop and read only the new points, when frames overlap, or skip the gap and
 * read a fresh frame. Any short read ends the sequence, and consumed_ counts every point taken,
 * skipped ones included.
 */
#include "cli/frame_cutter.h"

#include <algorithm>
#include <cstring>

namespace tavo::cli {

namespace {

// Skipping discards at most this many points per pass, which bounds scratch_ to twice this size.
constexpr std::size_t kSkipPiece = 16384;

} // namespace

FrameCutter::FrameCutter(SampleStream& first, SampleStream* second, long long npoint, long long hop,
                         long long start)
    : first_(first), second_(second), n_(static_cast<std::size_t>(npoint)),
      hop_(static_cast<std::size_t>(hop)), start_(start), a_(n_, 0.0), b_(n_, 0.0) {}

bool FrameCutter::read(std::size_t offset, std::size_t count) {
    double* a = a_.data() + offset;
    double* b = b_.data() + offset;
    std::size_t got = first_.read(a, first_.channels() == 2 ? b : nullptr, count);
    // ChB from the second stream is read only when ChA got the full count, and its count then
    // decides the result. With a one-channel first stream and no second, b is never written and
    // keeps its zeros.
    if (second_ != nullptr && got == count) got = second_->read(b, nullptr, count);
    consumed_ += static_cast<long long>(got);
    return got == count;
}

bool FrameCutter::skip(long long count) {
    while (count > 0) {
        const auto piece = static_cast<std::size_t>(std::min<long long>(count, kSkipPiece));
        scratch_.resize(2 * piece);
        double* a = scratch_.data();
        double* b = scratch_.data() + piece;
        std::size_t got = first_.read(a, first_.channels() == 2 ? b : nullptr, piece);
        if (second_ != nullptr && got == piece) got = second_->read(b, nullptr, piece);
        consumed_ += static_cast<long long>(got);
        // A short piece means the recording ended inside the skip, so no frame follows.
        if (got < piece) return false;
        count -= static_cast<long long>(piece);
    }
    return true;
}

bool FrameCutter::next(double* a, double* b) {
    bool ok;
    if (!started_) {
        started_ = true;
        ok = skip(start_) && read(0, n_);
    } else if (hop_ < n_) {
        // Overlapping frames keep the points they share.
        std::memmove(a_.data(), a_.data() + hop_, (n_ - hop_) * sizeof(double));
        std::memmove(b_.data(), b_.data() + hop_, (n_ - hop_) * sizeof(double));
        // With N = 1024 and hop 256, the memmoves bring 768 points to the front and 256 new points
        // are read at offset 768.
        ok = read(n_ - hop_, hop_);
    } else {
        // When hop is at least N, the hop − N points between frames are skipped. Hop = N therefore
        // reads back-to-back frames with nothing skipped.
        ok = skip(static_cast<long long>(hop_ - n_)) && read(0, n_);
    }
    if (!ok) return false;
    std::copy(a_.begin(), a_.end(), a);
    std::copy(b_.begin(), b_.end(), b);
    return true;
}

std::string FrameCutter::failure() const {
    // The first stream's message wins when both streams failed.
    if (!first_.failure().empty()) return first_.failure();
    if (second_ != nullptr) return second_->failure();
    return {};
}

} // namespace tavo::cli
