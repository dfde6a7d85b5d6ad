#pragma once
// One-pixel lines into a picture, the same pixels as the toolkit's painter gives for a solid,
// width-0 pen without antialiasing (a trace of a thousand segments costs a fraction of what a
// painter call per segment costs). The window's screens draw their lines with it; thinLine
// draws the same pixels into any picture. A 32-bit picture is addressed as rows of `stride`
// pixels; nothing outside width × height is touched.

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavo {

namespace thinline {

// The painter works the segment in 26.6 fixed point along its major axis and steps the minor
// axis in 16.16: the ends are cut to one pixel beyond the picture first (in floating point),
// then each extended by half a pixel so that both end pixels are lit.
struct Bounds {
    double lo0, hi0, lo1, hi1; // x range, y range
};

// Cuts the segment's coordinate a to [lo, hi], moving b along the segment; false when nothing
// is left.
inline bool cutAxis(double& a1, double& b1, double& a2, double& b2, double lo, double hi) {
    if (a1 < lo) {
        if (a2 <= lo) return false;
        b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
        a1 = lo;
    } else if (a1 > hi) {
        if (a2 >= hi) return false;
        b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
        a1 = hi;
    }
    if (a2 < lo) {
        b2 += (b2 - b1) / (a2 - a1) * (lo - a2);
        a2 = lo;
    } else if (a2 > hi) {
        b2 += (b2 - b1) / (a2 - a1) * (hi - a2);
        a2 = hi;
    }
    return true;
}

// Cuts the segment to the bounds, x first; false when nothing is left or a coordinate is not
// finite.
inline bool cut(double& x1, double& y1, double& x2, double& y2, const Bounds& b) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    return cutAxis(x1, y1, x2, y2, b.lo0, b.hi0) && cutAxis(y1, x1, y2, x2, b.lo1, b.hi1);
}

// Whether the painter takes two ends as one point: equal to about twelve digits.
inline bool samePlace(double a, double b) {
    if (a == 0 || b == 0) return std::fabs(a - b) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

inline int fixed26(double v) {
    return static_cast<int>(v * 64.);
}

// Lights the pixels of a segment from (a1, b1) to (a2, b2) in 26.6 fixed point, a the major
// axis (a1 < a2): one pixel per step along a, b followed in 16.16; plot(a, b) lights one.
template <class Plot> void walk(int a1, int a2, int b1, int b2, Plot plot) {
    const std::int64_t step = std::int64_t{b2 - b1} * 65536 / (a2 - a1);
    std::int64_t minor = std::int64_t{b1} * 1024;
    a1 -= 32; // half a pixel more at each end
    minor -= step >> 1;
    a2 += 32;
    int from = (a1 + 32) >> 6;
    const int to = (a2 + 32) >> 6;
    if (from == to) return;
    const int round = step > 0 ? 32 : 0;
    minor += (std::int64_t{from} * 64 + round - a1) * step >> 6;
    do {
        plot(from, static_cast<int>(minor >> 16));
        minor += step;
    } while (++from < to);
}

} // namespace thinline

struct PixelPicture {
    std::uint32_t* pixels;
    int stride; // pixels per row
    int width, height;
};

// Draws the segment from (x1, y1) to (x2, y2), in pixel coordinates, in colour (0xAARRGGBB,
// opaque). Both ends are included, as with the painter's default square cap. A width above
// one repeats each pixel of the one-pixel line that many times across the line, below a
// mostly level line and to the right of a mostly upright one: a picture at twice the pixels
// per pixel of another (a HiDPI screen's) gets the same line, as wide in the other's pixels.
void drawThinLine(const PixelPicture& picture, double x1, double y1, double x2, double y2,
                  std::uint32_t colour, int width = 1);

// The same pixels for any picture: plot(x, y) lights pixel (x, y) of a picture of
// pictureWidth × pictureHeight pixels, and is called only inside it.
template <class Plot>
void thinLine(double x1, double y1, double x2, double y2, int pictureWidth, int pictureHeight,
              int width, Plot plot) {
    const auto put = [&plot, pictureWidth, pictureHeight](int x, int y) {
        if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) return;
        plot(x, y);
    };
    width = std::max(1, width);
    // Ends closer than the painter tells apart: one pixel at the rounded first end (a square
    // of width pixels).
    if (thinline::samePlace(x1, x2) && thinline::samePlace(y1, y2)) {
        if (std::isfinite(x1) && std::isfinite(y1) && std::fabs(x1) < 1e9 && std::fabs(y1) < 1e9)
            for (int dy = 0; dy < width; ++dy)
                for (int dx = 0; dx < width; ++dx)
                    put(static_cast<int>(std::round(x1)) + dx,
                        static_cast<int>(std::round(y1)) + dy);
        return;
    }
    const thinline::Bounds bounds{-1.0, pictureWidth + 1.0, -1.0, pictureHeight + 1.0};
    if (!thinline::cut(x1, y1, x2, y2, bounds)) return;
    int fx1 = thinline::fixed26(x1), fy1 = thinline::fixed26(y1), fx2 = thinline::fixed26(x2),
        fy2 = thinline::fixed26(y2);
    if (std::abs(fx2 - fx1) < std::abs(fy2 - fy1)) {
        if (fy1 > fy2) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
        }
        if (width == 1)
            thinline::walk(fy1, fy2, fx1, fx2, [&put](int y, int x) { put(x, y); });
        else
            thinline::walk(fy1, fy2, fx1, fx2, [&put, width](int y, int x) {
                for (int k = 0; k < width; ++k) put(x + k, y);
            });
    } else {
        if (fx1 == fx2) return;
        if (fx1 > fx2) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
        }
        if (width == 1)
            thinline::walk(fx1, fx2, fy1, fy2, put);
        else
            thinline::walk(fx1, fx2, fy1, fy2, [&put, width](int x, int y) {
                for (int k = 0; k < width; ++k) put(x, y + k);
            });
    }
}

} // namespace tavo
