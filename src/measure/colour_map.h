#pragma once
// The spectrogram's colour map: viridis, perceptually uniform from dark blue (lowest level)
// through green to yellow (highest), as 256 colours.

#include "core/rgb.h"

#include <array>

namespace tavo {

inline constexpr int kColourMapSize = 256;

// The 256 colours, index 0 the lowest level.
const std::array<Rgb, kColourMapSize>& colourMap();

// The colour index of level on a scale from bottom (index 0) to top (index 255); levels
// outside it take the end colours, a level that is not a number takes index 0.
int colourIndex(double level, double bottom, double top);

// The values at which the colour index steps up, for a scale of levels bottom … top: index(v)
// is colourIndex(level of v, bottom, top) found by comparisons, without a logarithm per value.
class ColourSteps {
  public:
    // Levels in dB of powers (10·log10), or values taken as they are.
    static ColourSteps decibels(double bottom, double top);
    static ColourSteps linear(double bottom, double top);
    int index(double value) const;

  private:
    std::array<double, kColourMapSize - 1> steps_{}; // step i + 1's lowest value
};

} // namespace tavo
