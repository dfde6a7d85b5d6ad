#include "display/trace_envelope.h"

#include <cmath>

namespace tavo {

TraceEnvelope::TraceEnvelope(double columnWidth) : perUnit_(1 / columnWidth) {}

void TraceEnvelope::emit(const EnvelopePoint& p) {
    // The lowest or highest point may be the first or the last; each is drawn once.
    if (count_ > 0 && out_[count_ - 1].index >= p.index) return;
    out_[count_++] = p;
}

void TraceEnvelope::flush() {
    if (!open_) return;
    open_ = false;
    emit(first_);
    // The column's extremes in the trace's own order, so the stroke runs as the trace does.
    if (low_.index < high_.index) {
        emit(low_);
        emit(high_);
    } else {
        emit(high_);
        emit(low_);
    }
    emit(last_);
}

std::span<const EnvelopePoint> TraceEnvelope::start(int index, double x, double y, bool joins) {
    count_ = 0;
    flush();
    const EnvelopePoint p{index, x, y, joins};
    // A point whose place is not a number belongs to no column: it is handed on by itself, so
    // the drawer meets it as it would without the envelope.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        emit(p);
        return {out_.data(), count_};
    }
    open_ = true;
    const double column = std::floor(x * perUnit_);
    columnLeft_ = column / perUnit_;
    columnRight_ = (column + 1) / perUnit_;
    first_ = low_ = high_ = last_ = p;
    return {out_.data(), count_};
}

std::span<const EnvelopePoint> TraceEnvelope::finish() {
    count_ = 0;
    flush();
    return {out_.data(), count_};
}

} // namespace tavo
