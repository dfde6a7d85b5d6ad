#include "measure/octave_smoothing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavo {

namespace {

// Ties go to the smaller fraction because the test is strict: 2 gives 1, and 9 gives 6.
int nearestFraction(int fraction) {
    int best = OctaveSmoothing::kFractions[0];
    for (int f : OctaveSmoothing::kFractions)
        if (std::abs(f - fraction) < std::abs(best - fraction)) best = f;
    return best;
}

} // namespace

OctaveSmoothing::OctaveSmoothing(int fraction)
    : fraction_(nearestFraction(fraction)), up_(std::pow(2.0, 1.0 / (2.0 * fraction_))) {}

std::size_t OctaveSmoothing::bandFirst(std::size_t k) const {
    // With b = 3, up is about 1.1225. For k = 10 the band runs from ceil(8.91) = 9 to floor(11.22)
    // = 11, a width of 3. For k = 1 it is 1 … 1.
    const double from = std::ceil(static_cast<double>(k) / up_);
    return std::max<std::size_t>(1, static_cast<std::size_t>(from));
}

std::size_t OctaveSmoothing::bandLast(std::size_t k, std::size_t lines) const {
    const double to = std::floor(static_cast<double>(k) * up_);
    return std::min(lines, static_cast<std::size_t>(to));
}

void OctaveSmoothing::prepareBands(std::size_t lines) {
    if (bandLines_ == lines && first_.size() == lines) return;
    first_.resize(lines);
    last_.resize(lines);
    perWidth_.resize(lines);
    for (std::size_t k = 1; k <= lines; ++k) {
        first_[k - 1] = bandFirst(k);
        last_[k - 1] = bandLast(k, lines);
        perWidth_[k - 1] = 1.0 / static_cast<double>(last_[k - 1] - first_[k - 1] + 1);
    }
    bandLines_ = lines;
}

// Means over a window [first, last] that only moves up: the window's older part holds its
// suffix sums, the newer its running sum; when the older part runs out, the newer becomes it.
template <typename T>
void OctaveSmoothing::slidingMeans(const T* in, std::size_t lines, T* out, std::vector<T>& suffix) {
    out[0] = in[0];
    if (lines == 0) return;
    prepareBands(lines);
    // Two slots beyond lines leave room for suffix[i + 1] at the window's top.
    suffix.resize(lines + 2);
    std::size_t first = 1, last = 0, split = 1; // empty window; older part [first, split)
    T newer{};
    for (std::size_t k = 1; k <= lines; ++k) {
        const std::size_t to = last_[k - 1];
        const std::size_t from = first_[k - 1];
        for (; last < to; ++last) newer += in[last + 1];
        while (first < from) {
            // When the older part is exhausted, the whole window becomes suffix sums, so later
            // lines leave from the front without any subtraction; newer restarts empty.
            if (first == split) {
                split = last + 1;
                suffix[last] = in[last];
                for (std::size_t i = last; i-- > first;) suffix[i] = in[i] + suffix[i + 1];
                newer = T{};
            }
            ++first;
        }
        // suffix[first] covers [first, split) and newer covers [split, last].
        const T sum = (first < split ? suffix[first] : T{}) + newer;
        out[k] = sum * perWidth_[k - 1];
    }
}

void OctaveSmoothing::smoothPower(const double* power, std::size_t lines, double* out) {
    slidingMeans(power, lines, out, suffix_);
}

void OctaveSmoothing::smoothMagnitude(const double* magnitude, std::size_t lines, double* out) {
    powers_.resize(lines + 1);
    for (std::size_t k = 0; k <= lines; ++k) powers_[k] = magnitude[k] * magnitude[k];
    smoothPower(powers_.data(), lines, out);
    out[0] = magnitude[0];
    for (std::size_t k = 1; k <= lines; ++k) out[k] = std::sqrt(out[k]);
}

void OctaveSmoothing::smoothComplex(const std::complex<double>* values, std::size_t lines,
                                    std::complex<double>* out) {
    slidingMeans(values, lines, out, complexSuffix_);
}

} // namespace tavo
