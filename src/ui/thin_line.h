#pragma once
// One-pixel lines straight into a 32-bit picture, the same pixels as the toolkit's painter
// gives for a solid, width-0 pen without antialiasing (a trace of a thousand segments costs a
// fraction of what a painter call per segment costs). The picture is addressed as rows of
// `stride` pixels; nothing outside width × height is touched.

#include <cstdint>

namespace tavo::ui {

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

} // namespace tavo::ui
