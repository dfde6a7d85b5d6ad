#pragma once
// A picture in 8-bit RGB and its PNG encoding (zlib's deflate and CRC), with text chunks
// that carry what the picture's surrounding labels would say.

#include "core/rgb.h"

#include <functional>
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

// Fills out with the width pixels of row y (rows from the top).
using PixelRow = std::function<void(int y, Rgb* out)>;

// The PNG file bytes of a width × height picture whose rows are asked for one at a time, top
// to bottom, so that no more than one row of 8-bit RGB is ever held besides the packed bytes.
// Texts and packing as below. Empty when the picture is empty or encoding fails.
std::string encodePng(int width, int height, const PixelRow& row,
                      const std::vector<std::pair<std::string, std::string>>& texts,
                      PngPacking packing = PngPacking::Smallest);

// The PNG file bytes of image, with one tEXt chunk per (keyword, text) pair (Latin-1 text;
// other bytes are kept as they are). Empty when the image is empty or encoding fails.
std::string encodePng(const RgbImage& image,
                      const std::vector<std::pair<std::string, std::string>>& texts,
                      PngPacking packing = PngPacking::Smallest);

} // namespace tavo::cli
