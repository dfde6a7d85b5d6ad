#pragma once
// A picture in 8-bit RGB and its PNG encoding (zlib's deflate and CRC), with text chunks
// that carry what the picture's surrounding labels would say.

#include "core/rgb.h"

#include <string>
#include <utility>
#include <vector>

namespace tavo::cli {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // rows from the top, left to right
};

// How hard deflate works: the screen's flat areas pack best at the highest level; a
// spectrogram's noisy texture gains little from it and costs many times the time.
enum class PngPacking { Smallest, Fast };

// The PNG file bytes of image, with one tEXt chunk per (keyword, text) pair (Latin-1 text;
// other bytes are kept as they are). Empty when the image is empty or encoding fails.
std::string encodePng(const RgbImage& image,
                      const std::vector<std::pair<std::string, std::string>>& texts,
                      PngPacking packing = PngPacking::Smallest);

} // namespace tavo::cli
