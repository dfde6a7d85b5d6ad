/*
 * Implements the drawing surface as a list of recorded operations plus a coarse colour raster.
 * Each drawing call appends an item, moves the current point, then paints pixels. The raster's
 * size is the scale size divided by the pixel size, and both setScaleSize and setPixelSize rebuild
 * it filled with the background. cls empties the list, counts the clear and repaints the
 * background; colourAt reads one pixel back.
 */
#include "display/recording_surface.h"

#include "display/clip_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

// The raster never grows past this many pixels a side, whatever size the area is given.
constexpr double kMaxPixels = 4096;
// A circle is painted as this many points at most, however large its radius.
constexpr double kMaxCirclePoints = 20000;

int pixelCount(double extent, double pixel) {
    if (!(extent > 0) || !std::isfinite(extent)) return 0;
    // Example: extent 1000 with pixel 15 gives ceil(66.7) = 67 pixels; a zero, negative or
    // non-finite extent gives 0.
    return static_cast<int>(std::min(std::ceil(extent / pixel), kMaxPixels));
}

} // namespace

void RecordingSurface::setScaleSize(double width, double height) {
    width_ = width;
    height_ = height;
    resetRaster();
}

void RecordingSurface::setPixelSize(double units) {
    // A size that is not positive and finite keeps the old pixel size, but the raster is still
    // rebuilt and cleared.
    if (units > 0 && std::isfinite(units)) pixel_ = units;
    resetRaster();
}

void RecordingSurface::resetRaster() {
    cols_ = pixelCount(width_, pixel_);
    rows_ = pixelCount(height_, pixel_);
    // Rebuilding discards whatever was painted.
    raster_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), backColour());
}

std::optional<Rgb> RecordingSurface::colourAt(double x, double y) const {
    // Writing the test in negated form also turns NaN coordinates away.
    if (!(x >= 0 && y >= 0)) return std::nullopt;
    const double col = std::floor(x / pixel_);
    const double row = std::floor(y / pixel_);
    if (col >= cols_ || row >= rows_) return std::nullopt;
    return raster_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                   static_cast<std::size_t>(col)];
}

void RecordingSurface::plot(long long col, long long row, Rgb colour) {
    // Points outside the raster are dropped, so callers may plot anywhere.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    raster_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
            static_cast<std::size_t>(col)] = colour;
}

// Works in pixel space on the part of the segment that lies over the raster, so a line to
// a far-off point costs no more than one across the area.
void RecordingSurface::rasterLine(double x1, double y1, double x2, double y2, Rgb colour) {
    Segment seg{x1 / pixel_, y1 / pixel_, x2 / pixel_, y2 / pixel_};
    // Clipping to the raster keeps the step count small; an end on the right or bottom edge floors
    // to cols_ or rows_, and plot drops that point.
    if (!clipLine(seg, 0, 0, cols_, rows_)) return;
    const double ax = seg.x1, ay = seg.y1, bx = seg.x2, by = seg.y2;
    const double span = std::max(std::fabs(bx - ax), std::fabs(by - ay));
    // The step count is one more than the span in pixels, so no column or row is skipped: from
    // (0.5, 0.5) to (10.5, 3.5) the span is 10, giving 11 steps and 12 points.
    const long long steps = static_cast<long long>(std::ceil(span)) + 1;
    for (long long i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        plot(static_cast<long long>(std::floor(ax + t * (bx - ax))),
             static_cast<long long>(std::floor(ay + t * (by - ay))), colour);
    }
}

void RecordingSurface::cls() {
    items_.clear();
    cx_ = cy_ = 0;
    // cls keeps the raster size; only setScaleSize and setPixelSize change it.
    ++clears_;
    std::fill(raster_.begin(), raster_.end(), backColour());
}

void RecordingSurface::pset(double x, double y, Rgb colour) {
    // The point is recorded before any check, so a non-finite point is still kept in the list.
    items_.push_back({Op::Point, x, y, x, y, colour});
    cx_ = x;
    cy_ = y;
    // The finiteness and 1e15 limits keep the conversion to long long in range; points beyond them
    // are recorded but not painted.
    if (std::isfinite(x / pixel_) && std::isfinite(y / pixel_) && std::fabs(x) < 1e15 &&
        std::fabs(y) < 1e15)
        plot(static_cast<long long>(std::floor(x / pixel_)),
             static_cast<long long>(std::floor(y / pixel_)), colour);
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, Rgb colour) {
    items_.push_back({Op::Line, x1, y1, x2, y2, colour});
    cx_ = x2;
    cy_ = y2;
    rasterLine(x1, y1, x2, y2, colour);
}

void RecordingSurface::lineTo(double x, double y, Rgb colour) {
    // A lineTo right after cls starts from (0, 0).
    line(cx_, cy_, x, y, colour);
}

void RecordingSurface::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
    items_.push_back({filled ? Op::FilledBox : Op::Box, x1, y1, x2, y2, colour});
    cx_ = x2;
    cy_ = y2;
    // An outline is four clipped edges; clipLine rejects any edge with a non-finite end.
    if (!filled) {
        rasterLine(x1, y1, x2, y1, colour);
        rasterLine(x2, y1, x2, y2, colour);
        rasterLine(x2, y2, x1, y2, colour);
        rasterLine(x1, y2, x1, y1, colour);
        return;
    }
    // A filled box with a non-finite corner is recorded but not painted.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    // Clamp in double before converting, so far-off corners cannot overflow an integer.
    auto span = [this](double a, double b, int count, long long& lo, long long& hi) {
        // Clamping to −1 … count before the cast keeps far corners in range, and a box wholly
        // outside gives lo > hi and no pixels. Example: x from −5000 to 30 with pixel 15 covers
        // columns 0 to 2.
        const double from = std::clamp(std::floor(std::min(a, b) / pixel_), -1.0, double(count));
        const double to = std::clamp(std::floor(std::max(a, b) / pixel_), -1.0, double(count));
        lo = static_cast<long long>(std::max(from, 0.0));
        hi = static_cast<long long>(std::min(to, double(count - 1)));
    };
    long long c0, c1, r0, r1;
    span(x1, x2, cols_, c0, c1);
    span(y1, y2, rows_, r0, r1);
    for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c) plot(c, r, colour);
}

void RecordingSurface::circle(double cx, double cy, double radius, Rgb colour) {
    // The radius is stored in the record's x2 slot.
    items_.push_back({Op::Circle, cx, cy, radius, 0, colour});
    cx_ = cx;
    cy_ = cy;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius) || radius < 0) return;
    // The point count is twice the circumference in pixels, bounded to 8 … 20000: radius 150 with
    // pixel 15 gives ceil(40π) = 126 points.
    const double points =
        std::clamp(std::ceil(4 * std::numbers::pi * radius / pixel_), 8.0, kMaxCirclePoints);
    const long long n = static_cast<long long>(points);
    for (long long i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>(i) / points;
        const double x = (cx + radius * std::cos(a)) / pixel_;
        const double y = (cy + radius * std::sin(a)) / pixel_;
        // Points too far off to convert to long long are skipped, not painted.
        if (std::fabs(x) < 1e15 && std::fabs(y) < 1e15)
            plot(static_cast<long long>(std::floor(x)), static_cast<long long>(std::floor(y)),
                 colour);
    }
}

} // namespace tavo
