#include "display/recording_surface.h"

namespace tavo {

void RecordingSurface::cls() {
    items_.clear();
    cx_ = cy_ = 0;
    ++clears_;
}

void RecordingSurface::pset(double x, double y, Rgb colour) {
    items_.push_back({Op::Point, x, y, x, y, colour});
    cx_ = x;
    cy_ = y;
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, Rgb colour) {
    items_.push_back({Op::Line, x1, y1, x2, y2, colour});
    cx_ = x2;
    cy_ = y2;
}

void RecordingSurface::lineTo(double x, double y, Rgb colour) { line(cx_, cy_, x, y, colour); }

void RecordingSurface::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
    items_.push_back({filled ? Op::FilledBox : Op::Box, x1, y1, x2, y2, colour});
    cx_ = x2;
    cy_ = y2;
}

void RecordingSurface::circle(double cx, double cy, double radius, Rgb colour) {
    items_.push_back({Op::Circle, cx, cy, radius, 0, colour});
    cx_ = cx;
    cy_ = cy;
}

} // namespace tavo
