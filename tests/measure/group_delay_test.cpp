// Unwrapped phase and group delay of a known filter against scipy (group_delay_reference.py).
#include "analysis/group_delay.h"

#include "measure/delay_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

TEST(GroupDelay, AgreesWithScipyOnAFilter) {
    constexpr std::size_t k = 8192; // N = 16384 at 48 kHz
    constexpr double rate = 48000, df = rate / (2 * k);
    const fs::path dir = fs::path(testing::TempDir()) / "tavo_group_delay";
    fs::create_directories(dir);
    const std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                                "/tests/measure/group_delay_reference.py " + dir.string() + " " +
                                std::to_string(k) + " 48000";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<double> raw = readSamples(dir / "h.bin", 2 * (k + 1));
    const std::vector<double> phase = readSamples(dir / "phase.bin", k + 1);
    const std::vector<double> delay = readSamples(dir / "delay.bin", k + 1);
    fs::remove_all(dir);
    ASSERT_EQ(raw.size(), 2 * (k + 1));
    ASSERT_EQ(phase.size(), k + 1);
    ASSERT_EQ(delay.size(), k + 1);
    std::vector<std::complex<double>> h(k + 1);
    for (std::size_t i = 0; i <= k; ++i) h[i] = {raw[2 * i], raw[2 * i + 1]};

    GroupDelay g;
    g.update(h.data(), k, df);
    ASSERT_EQ(g.lines(), k);
    double largest = 0;
    for (std::size_t i = 0; df * static_cast<double>(i) <= 20000; ++i) {
        ASSERT_TRUE(g.phaseValid(i)) << i;
        ASSERT_TRUE(g.delayValid(i)) << i;
        ASSERT_NEAR(g.phaseDegrees()[i], phase[i], 1e-6) << i;
        ASSERT_NEAR(g.delayMs()[i], delay[i], 0.01 * std::abs(delay[i])) << i;
        largest = std::max(largest, delay[i]);
    }
    // The filter's phase turns by more than a turn, and its delay is real, not numerically
    // small: the comparison above means something.
    EXPECT_LT(g.phaseDegrees()[k / 2], -360);
    EXPECT_GT(largest, 0.4);
}

TEST(GroupDelay, APureDelayReadsItsDelayOnEveryLine) {
    // e^(−jωτ), τ = 2.5 ms, at lines 10 Hz apart: the phase turns by 9° per line, passing
    // ±180° many times.
    constexpr std::size_t k = 2000;
    constexpr double df = 10, tau = 0.0025;
    std::vector<std::complex<double>> h(k + 1);
    for (std::size_t i = 0; i <= k; ++i)
        h[i] = std::polar(0.5, -2 * M_PI * df * static_cast<double>(i) * tau);
    GroupDelay g;
    g.update(h.data(), k, df);
    for (std::size_t i = 0; i <= k; ++i) {
        EXPECT_NEAR(g.delayMs()[i], 2.5, 1e-9) << i;
        EXPECT_NEAR(g.phaseDegrees()[i], -360 * df * static_cast<double>(i) * tau, 1e-8) << i;
    }
}

TEST(GroupDelay, LinesWithoutAPhaseAreMarkedAndBridged) {
    // Lines 3 and 4 are zero and not a number; the phase carries on across them and the
    // delay beside them is taken from one side.
    constexpr std::size_t k = 8;
    std::vector<std::complex<double>> h(k + 1);
    for (std::size_t i = 0; i <= k; ++i) h[i] = std::polar(1.0, -0.5 * static_cast<double>(i));
    h[3] = 0;
    h[4] = {std::numeric_limits<double>::quiet_NaN(), 0};
    GroupDelay g;
    g.update(h.data(), k, 1);
    EXPECT_FALSE(g.phaseValid(3));
    EXPECT_FALSE(g.phaseValid(4));
    EXPECT_NEAR(g.phaseDegrees()[5], -0.5 * 5 * 180 / M_PI, 1e-9);
    const double perLine = 0.5 / (2 * M_PI) * 1000; // ms at df = 1 Hz
    EXPECT_TRUE(g.delayValid(2));
    EXPECT_NEAR(g.delayMs()[2], perLine, 1e-9);
    EXPECT_FALSE(g.delayValid(3));
    EXPECT_FALSE(g.delayValid(4));
    EXPECT_NEAR(g.delayMs()[5], perLine, 1e-9);
    EXPECT_NEAR(g.delayMs()[0], perLine, 1e-9);
    EXPECT_NEAR(g.delayMs()[k], perLine, 1e-9);
}

} // namespace
} // namespace tavo::test
