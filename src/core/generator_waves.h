#pragma once
// The generators' waveforms at phase x (radians): one period every 2π, peaks at ±1.

#include <cmath>

namespace tavo {

// +1 where sin(x) >= 0, else -1.
inline double squareWave(double x) {
    return std::sin(x) >= 0 ? 1.0 : -1.0;
}

// A triangle from -1 to 1 and back, with π taken as 3.1415926 (the peak lies a little above 1).
inline double triangleWave(double x) {
    return std::fabs(std::atan(std::tan(0.5 * x))) * 4 / 3.1415926 - 1;
}

} // namespace tavo
