#include "measure/frame_alignment.h"

#include "measure/delay_compensation.h"

#include <cmath>

namespace tavo {

bool alignedFrame(const SpanReader& read, std::int64_t start, std::int64_t n, double delayMs,
                  double rate, double* a, double* b, std::vector<double>& scratch) {
    DelayCompensation comp(rate);
    // Taking out ChB's delay d holds ChA back by d: ChB's sample at t + d meets ChA's at t.
    comp.setDelayMs(-delayMs);
    const auto lagA = static_cast<std::int64_t>(comp.lagA());
    // The filter reaches kTaps back from the latest sample ChB needs; with history enough
    // for that and for ChA's lag, the outputs for the frame are those of the endless stream.
    const double shift = std::isfinite(delayMs) ? std::abs(delayMs * rate / 1000) : 0;
    const auto history = lagA + static_cast<std::int64_t>(std::ceil(shift)) +
                         static_cast<std::int64_t>(DelayCompensation::kTaps);
    // ChA at point p leaves at stream position p + lagA.
    const std::int64_t from = start - history;
    const std::int64_t count = history + n + lagA;
    scratch.resize(4 * static_cast<std::size_t>(count));
    double* ia = scratch.data();
    double* ib = ia + count;
    double* oa = ib + count;
    double* ob = oa + count;
    if (!read(from, count, ia, ib)) return false;
    comp.process(ia, ib, oa, ob, static_cast<std::size_t>(count));
    // Position from + j carries ChA's point from + j − lagA: the frame starts at j = history +
    // lagA.
    const std::int64_t first = history + lagA;
    for (std::int64_t i = 0; i < n; ++i) {
        a[i] = oa[first + i];
        b[i] = ob[first + i];
    }
    return true;
}

} // namespace tavo
