// ChB's delay read from the cross-correlation peak, on noise delayed exactly by numpy.
#include "measure/delay_finder.h"

#include "measure/delay_pair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace tavo::test {
namespace {

// Delays are compared in samples; this rate turns them into milliseconds and metres.
constexpr double kRate = 48000;

struct DelayCase {
    const char* name;
    std::size_t n;
    double delay;                // samples, ChB after ChA
    std::optional<double> snrDb; // unrelated noise added to ChB, dB below the signal
    bool invert;                 // ChB upside down
    bool pink = false;           // pink noise rather than white
};
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayFinding : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayFinding, ReadsTheDelayWithinAFractionOfASample) {
    const DelayCase& c = GetParam();
    // Seed 11 fixes the noise. snrDb and pink go straight to the numpy script.
    DelayPair p = delayPair(c.name, c.n, c.delay, 11, c.snrDb, c.pink);
    ASSERT_EQ(p.a.size(), c.n);
    ASSERT_EQ(p.b.size(), c.n);
    // Negating ChB turns the correlation peak negative, so the finder must find it by magnitude
    // and report inverted.
    if (c.invert)
        for (double& v : p.b) v = -v;
    // The finder is built for blocks of exactly n samples, matching the pair's length.
    DelayFinder finder(c.n, kRate);
    const auto found = finder.find(p.a.data(), p.b.data());
    ASSERT_TRUE(found.has_value());
    // 0.05 samples is tight enough to tell fractional delays such as 48.3 from whole ones.
    EXPECT_NEAR(found->samples, c.delay, 0.05);
    EXPECT_NEAR(found->ms, found->samples / kRate * 1000, 1e-12);
    // At 343 m/s, 48.3 samples is about 1.006 ms, or about 0.345 m.
    EXPECT_NEAR(found->metres, found->samples / kRate * 343, 1e-12);
    EXPECT_EQ(found->inverted, c.invert);
    EXPECT_GT(found->strength, DelayFinder::kClearPeak);
}

// NegativeLong places a delay over a thousand samples early in a 16384-sample block.
// InNoiseAsStrong adds unrelated noise as loud as the signal.
INSTANTIATE_TEST_SUITE_P(Delays, DelayFinding,
                         ::testing::Values(DelayCase{"Positive48_3", 65536, 48.3, {}, false},
                                           DelayCase{"Negative17_6", 8192, -17.6, {}, false},
                                           DelayCase{"NegativeLong", 16384, -1000.75, {}, false},
                                           DelayCase{"Whole5", 4096, 5, {}, false},
                                           DelayCase{"InNoiseAsStrong", 65536, 48.3, 0.0, false},
                                           DelayCase{"Inverted", 16384, 12.45, {}, true},
                                           DelayCase{"Pink", 65536, 48.3, {}, false, true},
                                           DelayCase{"PinkInNoise", 65536, -7.3, 10.0, false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With unrelated false, ChB copies ChA sample for sample.
struct NoneCase {
    const char* name;
    bool silentA, silentB, unrelated;
};
void PrintTo(const NoneCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDelay : public ::testing::TestWithParam<NoneCase> {};

TEST_P(NoDelay, IsReportedAsNoneFound) {
    const NoneCase& c = GetParam();
    constexpr std::size_t n = 65536;
    std::mt19937_64 rng(5);
    std::normal_distribution<double> g(0, 1);
    std::vector<double> a(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = c.silentA ? 0 : g(rng);
        b[i] = c.silentB ? 0 : (c.unrelated ? g(rng) : a[i]);
    }
    DelayFinder finder(n, kRate);
    // Silence on either side and unrelated noise both must yield no delay at all, not a weak one.
    EXPECT_FALSE(finder.find(a.data(), b.data()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Blocks, NoDelay,
                         ::testing::Values(NoneCase{"Unrelated", false, false, true},
                                           NoneCase{"SilentB", false, true, false},
                                           NoneCase{"SilentA", true, false, true},
                                           NoneCase{"BothSilent", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayFinder, UnrelatedBlocksNeverPassForAPeak) {
    // Many pairs of unrelated noise blocks: a chance peak never stands clear.
    constexpr std::size_t n = 4096;
    DelayFinder finder(n, kRate);
    std::mt19937_64 rng(9);
    std::normal_distribution<double> g(0, 1);
    std::vector<double> a(n), b(n);
    // A single finder serves all 200 trials, so repeated find calls must not carry anything over.
    for (int trial = 0; trial < 200; ++trial) {
        for (std::size_t i = 0; i < n; ++i) {
            a[i] = g(rng);
            b[i] = g(rng);
        }
        ASSERT_FALSE(finder.find(a.data(), b.data()).has_value()) << trial;
    }
}

TEST(DelayFinder, UnrelatedPinkNoisesNeverPassForAPeak) {
    // Pink noise correlates broadly with itself, so its chance correlation with another pink
    // noise spreads wider than white noise's: the bar rises with it.
    for (int seed = 1; seed <= 5; ++seed) {
        // The two pairs use seeds 100 apart, and ChA of each is compared with ChA of the other, so
        // the two channels share no delay.
        const DelayPair one = delayPair("PinkOne", 16384, 0, seed, {}, true);
        const DelayPair other = delayPair("PinkOther", 16384, 0, seed + 100, {}, true);
        ASSERT_EQ(one.a.size(), 16384u);
        ASSERT_EQ(other.a.size(), 16384u);
        DelayFinder finder(16384, kRate);
        EXPECT_FALSE(finder.find(one.a.data(), other.a.data()).has_value()) << seed;
    }
}

TEST(DelayFinder, LooksNoFurtherThanTheLargestLagAllowed) {
    DelayPair p = delayPair("MaxLag", 8192, 300.5, 3);
    ASSERT_EQ(p.a.size(), 8192u);
    // With a largest lag of 100, a true delay of 300.5 must go unreported rather than be found at
    // a wrong lag. Allowing 400 finds it.
    DelayFinder near(8192, kRate, 100);
    EXPECT_FALSE(near.find(p.a.data(), p.b.data()).has_value());
    DelayFinder far(8192, kRate, 400);
    const auto found = far.find(p.a.data(), p.b.data());
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->samples, 300.5, 0.05);
}

} // namespace
} // namespace tavo::test
