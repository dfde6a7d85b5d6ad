#pragma once
// The numbers every face analyzes frames with, so that the window, the batch program and
// Python agree to the bit: 2π as the program's angles use it (the sine/cosine tables of the
// direct transforms use the longer kTwoPiTable), and the lines a frame of N points has.

namespace tavo {

inline constexpr double kTwoPi = 6.283185307;
inline constexpr double kTwoPiTable = 6.28318530718;

// K = 100·N/256: the lines 0 … K a frame of n points is analyzed into.
constexpr long long frameLines(long long n) {
    return 100 * n / 256;
}

} // namespace tavo
