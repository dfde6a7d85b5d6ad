#pragma once
// The vertical scale of a trace that has no scale of its own (the unwrapped phase, the group
// delay): round bounds that hold the values shown.

#include <vector>

namespace tavo {

struct ValueRange {
    double bottom = -1, top = 1;
};

// Bounds on steps of 1, 2 or 5 times a power of ten, about four steps apart, around the finite
// values. robust: the lowest and highest 2 % are left out (a group delay shoots off beside a
// notch); withZero: the range reaches 0. Without values: ±fallback.
ValueRange roundRange(std::vector<double> values, bool robust, bool withZero, double fallback);

} // namespace tavo
