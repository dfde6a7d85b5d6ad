#pragma once
// Cutting a line segment to a rectangle, so that drawing towards far-off points (a trace that
// runs off the plotting area) costs no more than a line across the area.

namespace tavo {

struct Segment {
    double x1, y1, x2, y2;
};

// Cuts s to [xmin, xmax] x [ymin, ymax] (Liang-Barsky); false when nothing of it lies inside
// or a coordinate is not finite.
bool clipLine(Segment& s, double xmin, double ymin, double xmax, double ymax);

} // namespace tavo
