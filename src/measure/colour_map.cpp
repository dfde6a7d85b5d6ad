#include "measure/colour_map.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// Viridis as a sixth-degree polynomial per component in t ∈ [0, 1] (a least-squares fit to
// the published table, a few steps of 8 bits from it at most).
constexpr double kCoefficients[7][3] = {
    {0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
    {0.1050930431085774, 1.404613529898575, 1.384590162594685},
    {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
    {-4.634230498983486, -5.799100973351585, -19.33244095627987},
    {6.228269936347081, 14.17993336680509, 56.69055260068105},
    {4.776384997670288, -13.74514537774601, -65.35303263337234},
    {-5.435455855934631, 4.645852612178535, 26.3124352495832},
};

std::uint8_t component(double t, int c) {
    double v = 0;
    for (int d = 6; d >= 0; --d) v = v * t + kCoefficients[d][c];
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

std::array<Rgb, kColourMapSize> makeMap() {
    std::array<Rgb, kColourMapSize> map{};
    for (int i = 0; i < kColourMapSize; ++i) {
        const double t = i / double(kColourMapSize - 1);
        map[static_cast<std::size_t>(i)] = {component(t, 0), component(t, 1), component(t, 2)};
    }
    return map;
}

} // namespace

const std::array<Rgb, kColourMapSize>& colourMap() {
    static const std::array<Rgb, kColourMapSize> map = makeMap();
    return map;
}

int colourIndex(double level, double bottom, double top) {
    if (!(level > bottom) || !(top > bottom)) return 0;
    if (level >= top) return kColourMapSize - 1;
    const double t = (level - bottom) / (top - bottom);
    return std::min(kColourMapSize - 1, static_cast<int>(t * kColourMapSize));
}

ColourSteps ColourSteps::decibels(double bottom, double top) {
    ColourSteps c;
    for (std::size_t i = 0; i < c.steps_.size(); ++i)
        c.steps_[i] =
            std::pow(10.0, (bottom + (top - bottom) * double(i + 1) / kColourMapSize) / 10);
    return c;
}

ColourSteps ColourSteps::linear(double bottom, double top) {
    ColourSteps c;
    for (std::size_t i = 0; i < c.steps_.size(); ++i)
        c.steps_[i] = bottom + (top - bottom) * double(i + 1) / kColourMapSize;
    return c;
}

int ColourSteps::index(double value) const {
    if (std::isnan(value)) return 0;
    // The count of steps at or below value, halving the range without a branch to mispredict:
    // every column's rows land on unpredictable sides of the steps.
    std::size_t base = 0;
    for (std::size_t half = 128; half > 0; half /= 2)
        base += steps_[base + half - 1] <= value ? half : 0;
    return static_cast<int>(base);
}

} // namespace tavo
