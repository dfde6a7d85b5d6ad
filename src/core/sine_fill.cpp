/*
 * Fills a frame with sampled sine values block by block: the table of cos and sin of j·step is
 * built once, then each block anchors one exact angle.
 */
#include "core/sine_fill.h"

#include <array>
#include <cmath>

namespace tavo {

namespace {
constexpr int kBlock = 64;
} // namespace

void fillSine(double* out, int last, double amp, double omega, double t, double dt, double unit) {
    const double step = omega * dt;
    std::array<double, kBlock> c{}, s{};
    for (int j = 0; j < kBlock; ++j) {
        c[static_cast<std::size_t>(j)] = std::cos(j * step);
        s[static_cast<std::size_t>(j)] = std::sin(j * step);
    }
    for (int start = 0; start <= last; start += kBlock) {
        // This is the angle of the block's first point; point start + j then adds j·step through
        // sin(a + b) = sin a·cos b + cos a·sin b.
        const double angle = omega * (t - dt * (last - start));
        const double sa = std::sin(angle);
        const double ca = std::cos(angle);
        // The last block may be short: with last 99, the blocks are 0 … 63 and 64 … 99.
        const int end = start + kBlock - 1 < last ? start + kBlock - 1 : last;
        for (int n = start; n <= end; ++n) {
            const auto j = static_cast<std::size_t>(n - start);
            out[n] = amp * (sa * c[j] + ca * s[j]) / unit;
        }
    }
}

} // namespace tavo
