// The block-wise sine of long generator frames against the point-by-point expression.
#include "core/sine_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavo::test {
namespace {

struct SineCase {
    int last;
    double amp, freq, t, dt, unit;
};

class SineFill : public ::testing::TestWithParam<SineCase> {};

TEST_P(SineFill, EqualsThePointByPointExpression) {
    const SineCase c = GetParam();
    const double omega = 6.283185307 * c.freq;
    std::vector<double> out(static_cast<std::size_t>(c.last) + 1, 99.0);
    fillSine(out.data(), c.last, c.amp, omega, c.t, c.dt, c.unit);
    for (int n = 0; n <= c.last; ++n) {
        const double want = c.amp * std::sin(omega * (c.t - c.dt * (c.last - n))) / c.unit;
        // The angle itself carries a rounding of a few units of its last place.
        const double angle = std::fabs(omega) * (std::fabs(c.t) + c.dt * c.last) + 1;
        ASSERT_NEAR(out[static_cast<std::size_t>(n)], want, c.amp / c.unit * 1e-14 * angle) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SineFill,
    ::testing::Values(SineCase{65535, 1, 1000, 0, 1.0 / 65536, 1}, // a block boundary each 64
                      SineCase{65535, 10, 0.1, 3600.35, 1e-5, 1},  // an hour into the run
                      SineCase{2047, 0.5, 999.9, 12.6, 1.0 / 2048, 0.25}, // a unit
                      SineCase{4100, 1, 37, 1.4, 1e-4, 1}));              // a part block at the end

} // namespace
} // namespace tavo::test
