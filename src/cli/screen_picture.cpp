/*
 * Rasterises the drawn surface into an RgbImage by sampling one colour per pixel, then encodes it
 * as a PNG whose tEXt chunks carry the panel's label captions.
 */
#include "cli/screen_picture.h"

#include "display/recording_surface.h"
#include "instrument/analyzer.h"

namespace tavo::cli {

RgbImage surfaceImage(const RecordingSurface& surface) {
    RgbImage image;
    image.width = surface.pixelColumns();
    image.height = surface.pixelRows();
    // Exactly width × height pixels are pushed, the count encodePng requires.
    image.pixels.reserve(static_cast<std::size_t>(image.width) *
                         static_cast<std::size_t>(image.height));
    // Each pixel samples the surface at its centre: pixel 0 samples at 2 layout units, pixel 1 at
    // 6; where colourAt gives nothing, the surface's back colour fills in.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(
                surface
                    .colourAt((x + 0.5) * kPictureUnitsPerPixel, (y + 0.5) * kPictureUnitsPerPixel)
                    .value_or(surface.backColour()));
    return image;
}

std::string screenPng(const Analyzer& a, const RecordingSurface& surface) {
    const Panel& p = a.panel;
    // Each label gives the caption of its first element under a fixed keyword; packing is the
    // default, Smallest.
    return encodePng(surfaceImage(surface), {{"Title", p.lblmode[0].caption},
                                             {"View", p.lblm[0].caption},
                                             {"Top", p.lblpv[0].caption},
                                             {"Bottom", p.lblmv[0].caption},
                                             {"Unit", p.lbldim[0].caption},
                                             {"Left", p.lblmf[0].caption},
                                             {"Right", p.lblf[0].caption},
                                             {"Software", "tavo-analyze"}});
}

} // namespace tavo::cli
