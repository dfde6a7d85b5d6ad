#pragma once
// The numbers every face analyzes frames with, so that the window, the batch program and
// Python agree to the bit: 2π as the program's angles use it (the sine/cosine tables of the
// direct transforms use the longer kTwoPiTable), the frame lengths, the lines a frame of N
// points has, and the caption that heads every saved frame file.

namespace tavo {

inline constexpr double kTwoPi = 6.283185307;
inline constexpr double kTwoPiTable = 6.28318530718;

// K = 100·N/256: the lines 0 … K a frame of n points is analyzed into.
constexpr long long frameLines(long long n) {
    return 100 * n / 256;
}

// The window's caption, which also heads every saved frame file.
inline constexpr const char* kCaption = "TAVO - Ver.1.3β";
// Width and height of a plotting area in the design layout, layout units.
inline constexpr double kPlotWidth = 4692;
inline constexpr double kPlotHeight = 1512;
// The longest frame of the geometry cycle; longer frames (up to kLongestFrame) are analyzed
// by the FFT method only, and their tables for the direct transforms are never built.
inline constexpr int kLongestTabled = 1024;
inline constexpr int kLongestFrame = 65536;
// The frame lengths the Analysis menu offers, shortest first.
inline constexpr int kFrameLengths[] = {256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};

} // namespace tavo
