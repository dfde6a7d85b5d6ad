#pragma once
// The picture of the lower screen as the analyzer drew it, rasterised for a PNG file, with
// the texts of the labels around the screen.

#include "cli/png_image.h"

namespace tavo {
class Analyzer;
class RecordingSurface;
} // namespace tavo

namespace tavo::cli {

// Layout units per pixel of the picture: the screen of 4692 units comes out 1173 pixels wide.
inline constexpr double kPictureUnitsPerPixel = 4;

// The raster of surface, one pixel per kPictureUnitsPerPixel layout units.
RgbImage surfaceImage(const RecordingSurface& surface);
// The PNG of the lower screen of a (drawn on surface), with its axis and mode labels.
std::string screenPng(const Analyzer& a, const RecordingSurface& surface);

} // namespace tavo::cli
