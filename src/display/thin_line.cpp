/*
 * Draws a segment into a PixelPicture by giving thinLine a plot that writes colour straight into
 * the pixel array.
 */
#include "display/thin_line.h"

namespace tavo {

void drawThinLine(const PixelPicture& p, double x1, double y1, double x2, double y2,
                  std::uint32_t colour, int width) {
    std::uint32_t* pixels = p.pixels;
    const int stride = p.stride;
    thinLine(x1, y1, x2, y2, p.width, p.height, width, [pixels, stride, colour](int x, int y) {
        // Widened before multiplying, so row times stride cannot overflow int.
        pixels[static_cast<std::ptrdiff_t>(y) * stride + x] = colour;
    });
}

} // namespace tavo
