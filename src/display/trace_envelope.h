#pragma once
// A trace with many points per device pixel column reduced to what the column shows: of each
// run of joined points that falls into one column, the first, the lowest, the highest and the
// last point, in their order. Drawn with the trace rule, they cover the same pixels as every
// point would (each column's stroke from its minimum to its maximum, joined to the neighbouring
// columns by the trace's own segments), so no peak or one-sample glitch is lost, at a cost set
// by the area's width rather than by the number of points.

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace tavo {

// One point to draw: joined to the point drawn before it, or standing alone.
struct EnvelopePoint {
    int index;
    double x, y;
    bool joins;
};

class TraceEnvelope {
  public:
    // columnWidth: the width of one device pixel column in the units of x (> 0).
    explicit TraceEnvelope(double columnWidth);

    // Takes the next point of the trace (x never decreasing); joins says whether the trace rule
    // joins it to the point before. Returns the points to draw that this point makes final (the
    // column group it closes, and the point itself when it cannot be placed in a column); they
    // stay valid until the next call.
    std::span<const EnvelopePoint> add(int index, double x, double y, bool joins) {
        // Most points fall into the open group; only a new group takes the full step.
        if (open_ && joins && x >= columnLeft_ && x < columnRight_ && std::isfinite(y)) {
            last_ = {index, x, y, true};
            if (y < low_.y) low_ = last_;
            if (y > high_.y) high_ = last_;
            return {};
        }
        return start(index, x, y, joins);
    }
    // Returns the points of the group still open; the envelope is then empty.
    std::span<const EnvelopePoint> finish();

  private:
    std::span<const EnvelopePoint> start(int index, double x, double y, bool joins);
    void flush();
    void emit(const EnvelopePoint& p);

    double perUnit_; // columns per unit of x
    bool open_ = false;
    double columnLeft_ = 0, columnRight_ = 0; // the open group's column
    EnvelopePoint first_{}, low_{}, high_{}, last_{};
    std::array<EnvelopePoint, 5> out_{};
    std::size_t count_ = 0;
};

} // namespace tavo
