#include "display/trace_envelope.h"

#include <cmath>

namespace tavo {

TraceEnvelope::TraceEnvelope(double columnWidth) : columnWidth_(columnWidth) {}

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

std::span<const EnvelopePoint> TraceEnvelope::add(int index, double x, double y, bool joins) {
    count_ = 0;
    const EnvelopePoint p{index, x, y, joins};
    // A point whose place is not a number belongs to no column: it closes the group and is
    // handed on by itself, so the drawer meets it as it would without the envelope.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        flush();
        emit(p);
        return {out_.data(), count_};
    }
    const double column = std::floor(x / columnWidth_);
    if (open_ && joins && column == column_) {
        // Within the group every point joins its predecessor: the kept ones join too.
        last_ = {index, x, y, true};
        if (y < low_.y) low_ = last_;
        if (y > high_.y) high_ = last_;
        return {};
    }
    flush();
    open_ = true;
    column_ = column;
    first_ = low_ = high_ = last_ = p;
    return {out_.data(), count_};
}

std::span<const EnvelopePoint> TraceEnvelope::finish() {
    count_ = 0;
    flush();
    return {out_.data(), count_};
}

} // namespace tavo
