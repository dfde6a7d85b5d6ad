#include "display/clip_line.h"

#include <algorithm>
#include <cmath>

namespace tavo {

bool clipLine(Segment& s, double xmin, double ymin, double xmax, double ymax) {
    if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) ||
        !std::isfinite(s.y2))
        return false;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    // Both ends inside (nearly every segment of a trace): the cut below would keep the whole
    // segment, t0 = 0 and t1 = 1, so the same values come without its divisions.
    if (s.x1 >= xmin && s.x1 <= xmax && s.x2 >= xmin && s.x2 <= xmax && s.y1 >= ymin &&
        s.y1 <= ymax && s.y2 >= ymin && s.y2 <= ymax) {
        s = {s.x1 + 0 * dx, s.y1 + 0 * dy, s.x1 + dx, s.y1 + dy};
        return true;
    }
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - xmin, xmax - s.x1, s.y1 - ymin, ymax - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double x1 = s.x1, y1 = s.y1;
    s = {x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy};
    return true;
}

} // namespace tavo
