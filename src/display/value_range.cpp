/*
 * Drops non-finite values, takes the extremes (2 % in when robust), keeps a flat span open, and
 * snaps both ends outward to a 1, 2 or 5 step near a quarter of the span.
 */
#include "display/value_range.h"

#include <algorithm>
#include <cmath>

namespace tavo {

ValueRange roundRange(std::vector<double> values, bool robust, bool withZero, double fallback) {
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (values.empty()) return {-fallback, fallback};
    // cut is size / 50: with 200 values, four at each end are skipped; under 50 values, none.
    const std::size_t cut = robust ? values.size() / 50 : 0;
    const auto low = values.begin() + static_cast<std::ptrdiff_t>(cut);
    const auto high = values.end() - 1 - static_cast<std::ptrdiff_t>(cut);
    std::nth_element(values.begin(), low, values.end());
    double lo = *low;
    // Partitioning only from low on is enough, since the first nth_element already put every
    // larger value there.
    std::nth_element(low, high, values.end());
    double hi = *high;
    if (withZero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    // A flat trace still gets a range around it.
    const double span =
        std::max({hi - lo, 0.2 * std::max(std::abs(lo), std::abs(hi)), fallback * 1e-3});
    const double raw = span / 4;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double step = decade;
    // Example: lo -3 and hi 47 give span 50, raw 12.5, decade 10, step 20 and bounds -20 and 60.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= raw) {
            step = m * decade;
            break;
        }
    ValueRange r{std::floor(lo / step) * step, std::ceil(hi / step) * step};
    // A trace never runs along the frame's edge.
    if (r.top == hi && hi != 0) r.top += step;
    if (r.bottom == lo && lo != 0) r.bottom -= step;
    // All-zero values land here: both bounds are 0, so each moves out one step.
    if (r.top <= r.bottom) {
        r.bottom -= step;
        r.top += step;
    }
    return r;
}

} // namespace tavo
