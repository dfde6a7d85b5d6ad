/*
 * Reads caller-held float32 or float64 buffers as a recording, piece by piece, through the sample
 * stream interface. read advances one shared position over both channels. copy converts each value
 * to double at the channel's stride and stops at the first value that is not finite. That failure
 * is kept, and every later read returns 0.
 */
#include "python/array_stream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavo::python {

ArrayStream::ArrayStream(ArrayChannel a, ArrayChannel b, double rate)
    : a_(std::move(a)), b_(std::move(b)), rate_(rate) {}

bool ArrayStream::copy(const ArrayChannel& c, std::size_t at, std::size_t count, double* out,
                       std::size_t& ok) {
    // The offset counts values, not bytes, so a negative stride indexes backwards from data. For
    // example, at 4 with stride -2 the first value is element -8.
    const auto start = static_cast<std::ptrdiff_t>(at) * c.stride;
    for (std::size_t i = 0; i < count; ++i) {
        const std::ptrdiff_t j = start + static_cast<std::ptrdiff_t>(i) * c.stride;
        const double v =
            c.single ? static_cast<const float*>(c.data)[j] : static_cast<const double*>(c.data)[j];
        if (!std::isfinite(v)) {
            failure_ = c.name + "[" + std::to_string(at + i) + "] is " +
                       (std::isnan(v) ? "NaN" : "infinite") +
                       ": every sample must be a finite number";
            ok = i;
            return false;
        }
        out[i] = v;
    }
    ok = count;
    return true;
}

std::size_t ArrayStream::read(double* a, double* b, std::size_t n) {
    if (!failure_.empty()) return 0;
    // position_ never passes a_.count, so the subtraction stays in range. Once the recording is
    // used up, count is 0 and read returns 0.
    const std::size_t count = std::min(n, a_.count - position_);
    std::size_t okA = 0, okB = count;
    copy(a_, position_, count, a, okA);
    if (b_.data != nullptr && b != nullptr && failure_.empty()) copy(b_, position_, count, b, okB);
    // Only samples both channels delivered count. After a failure, position_ stops just before the
    // bad sample.
    const std::size_t got = std::min(okA, okB);
    position_ += got;
    return got;
}

double ArrayStream::progress() const {
    return a_.count == 0 ? 1 : static_cast<double>(position_) / static_cast<double>(a_.count);
}

} // namespace tavo::python
