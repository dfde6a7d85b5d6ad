#pragma once
// The 1/1-octave bands: their edges, shared by the grouping of lines into bands and by the
// bars that show them, so that both put every line into the same band.

#include <cmath>

namespace tavo {

// Band edges lie at kOctaveEdge * 2^n Hz for whole n (√2 kHz · 2^n): each band is one octave
// centred on 2000 * 2^n Hz.
inline constexpr double kOctaveEdge = 1414.21356;

// The first n of -15 … 10 whose edge lies above f (11 when none does).
inline int octaveAbove(double f) {
    int n = -15;
    while (n <= 10 && !(f < kOctaveEdge * std::exp2(n))) ++n;
    return n;
}

} // namespace tavo
