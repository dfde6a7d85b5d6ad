/*
 * Checks the IFFT button. While paused with display 0 showing SPEC, it rebuilds the shown
 * channel's frame from its lines. While paused with XFER, it rebuilds channel B from the cross
 * spectrum over channel A's power, leaving out lines whose ratio is not a finite number. In every
 * other state it only beeps. The spectra come from analyseByDefinition, written straight into the
 * analyzer's arrays, so each rebuild is checked against known lines rather than against the
 * analyzer's own transform; pauseOn sets the paused display state, and host records beeps and busy
 * changes.
 */
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

// The spectra of the current frame by their definitions (rectangular window): line k of each
// channel is (c / N) times the sum of x(n) exp(+j 2 pi k n / N), c = 1 at line 0 and 2 above;
// then the power and cross spectra.
void analyseByDefinition(Analyzer& a) {
    const int n = a.npoint;
    for (int ch = 0; ch < 2; ++ch) {
        for (int k = 0; k <= a.nline; ++k) {
            double re = 0, im = 0;
            for (int i = 0; i < n; ++i) {
                const double angle = 2 * std::numbers::pi * k * i / n;
                re += a.wave(i, ch) * std::cos(angle);
                im += a.wave(i, ch) * std::sin(angle);
            }
            const double c = k == 0 ? 1.0 : 2.0;
            a.specre(k, ch) = c * re / n;
            a.specim(k, ch) = c * im / n;
        }
    }
    for (int k = 0; k <= a.nline; ++k) {
        a.pwrsp(k, 0) = a.specre(k, 0) * a.specre(k, 0) + a.specim(k, 0) * a.specim(k, 0);
        a.pwrsp(k, 1) = a.specre(k, 1) * a.specre(k, 1) + a.specim(k, 1) * a.specim(k, 1);
        a.crsre(k) = a.specre(k, 0) * a.specre(k, 1) + a.specim(k, 0) * a.specim(k, 1);
        // This is the cross spectrum A·conj(B): its real part is ReA·ReB + ImA·ImB and its
        // imaginary part is ImA·ReB − ReA·ImB.
        a.crsim(k) = a.specre(k, 1) * a.specim(k, 0) - a.specre(k, 0) * a.specim(k, 1);
    }
}

// Steps the N buttons until the frame has n points.
void useFrameLength(Analyzer& a, int n) {
    while (a.npoint != n) a.cmdPup_click();
}

std::vector<double> channel(const Analyzer& a, int ch) {
    std::vector<double> v;
    for (int i = 0; i < a.npoint; ++i) v.push_back(a.wave(i, ch));
    return v;
}

// Fills a single channel with uniform noise in [−1, 1] from its own seed; the other channel keeps
// its samples.
void fillNoise(Analyzer& a, int ch, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1, 1);
    for (int i = 0; i < a.npoint; ++i) a.wave(i, ch) = dist(gen);
}

// The pause comes before the display settings. For the XFER cases ch is 2; for the SPEC cases it
// is the channel to be rebuilt.
void pauseOn(Analyzer& a, const std::string& mode, int ch) {
    a.runpause();
    a.dispmode[0] = mode;
    a.dispch[0] = static_cast<std::int16_t>(ch);
}

struct SpectrumCase {
    int n;
    int ch;
};

class SpectrumRebuild : public AnalyzerTest, public ::testing::WithParamInterface<SpectrumCase> {};

TEST_P(SpectrumRebuild, ReproducesAFrameOfLinesBelowK) {
    const auto [n, ch] = GetParam();
    useFrameLength(a, n);
    const double w = 2 * std::numbers::pi / n;
    // A constant, a cosine and a sine on lines that lie below K.
    for (int i = 0; i < n; ++i)
        a.wave(i, ch) = 0.3 + 1.2 * std::cos(w * 7 * i) + 0.8 * std::sin(w * 10 * i) -
                        0.25 * std::sin(w * (a.nline - 1) * i);
    // Noise on the other channel, so that its unchanged samples afterwards show the rebuild wrote
    // only to ch.
    fillNoise(a, 1 - ch, 5);
    analyseByDefinition(a);
    const std::vector<double> original = channel(a, ch);
    const std::vector<double> other = channel(a, 1 - ch);
    for (int i = 0; i < n; ++i) a.wave(i, ch) = 0; // the rebuild must write every point
    pauseOn(a, "SPEC", ch);
    // Cleared so the check below sees only the IFFT's own busy changes: on once, then off.
    host.busyChanges.clear();

    a.cmdifft_click();

    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(a.wave(i, ch), original[static_cast<std::size_t>(i)], 1e-9) << i;
    // Compared bit for bit, so any write to the other channel fails the test.
    EXPECT_EQ(channel(a, 1 - ch), other);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(FrameLengthsAndChannels, SpectrumRebuild,
                         ::testing::Values(SpectrumCase{256, 0}, SpectrumCase{256, 1},
                                           SpectrumCase{512, 0}, SpectrumCase{1024, 1}));

using TransferRebuild = AnalyzerTest;

TEST_F(TransferRebuild, IdenticalChannelsGiveTheLargestValueAtPointZero) {
    fillNoise(a, 0, 11);
    for (int i = 0; i < a.npoint; ++i) a.wave(i, 1) = a.wave(i, 0);
    analyseByDefinition(a);
    // Every line needs ChA power; a line left out would change point 0 away from (2K + 1)/(K + 1).
    for (int k = 0; k <= a.nline; ++k) ASSERT_GT(a.pwrsp(k, 0), 0) << k;
    const std::vector<double> chA = channel(a, 0);
    // With display channel 2 and XFER, the rebuild goes into channel B (column 1), and channel A
    // must stay as it was.
    pauseOn(a, "XFER", 2);

    a.cmdifft_click();

    const std::vector<double> rebuilt = channel(a, 1);
    const double k = a.nline;
    EXPECT_NEAR(rebuilt[0], (2 * k + 1) / (k + 1), 1e-9);
    for (std::size_t i = 1; i < rebuilt.size(); ++i) ASSERT_LT(rebuilt[i], rebuilt[0]) << i;
    EXPECT_EQ(channel(a, 0), chA);
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(TransferRebuild, CircularShiftPeaksAtTheShift) {
    for (int d : {1, 5, 37, 200}) {
        SCOPED_TRACE(d);
        fillNoise(a, 0, 3);
        const int n = a.npoint;
        // ChB is ChA delayed by d points around the frame, and (i − d + n) % n keeps the index in
        // 0..n − 1. For d = 5, point 0 takes ChA's point n − 5, and the rebuilt frame must peak at
        // index d.
        for (int i = 0; i < n; ++i) a.wave(i, 1) = a.wave((i - d + n) % n, 0);
        analyseByDefinition(a);
        pauseOn(a, "XFER", 2);
        a.cmdifft_click();
        const std::vector<double> rebuilt = channel(a, 1);
        const auto peak = std::max_element(rebuilt.begin(), rebuilt.end()) - rebuilt.begin();
        EXPECT_EQ(peak, d);
    }
}

TEST_F(TransferRebuild, LeavesOutLinesWithoutUsableChAPower) {
    const int k = a.nline;
    // Every line starts at H = 1 (cross 1 + 0j over power 1), so only the two lines changed below
    // move point 0.
    for (int j = 0; j <= k; ++j) {
        a.pwrsp(j, 0) = 1;
        a.crsre(j) = 1;
        a.crsim(j) = 0;
    }
    // No power at all, and a power so small that the ratio is no finite number.
    a.pwrsp(3, 0) = 0;
    a.crsre(3) = 5;
    a.pwrsp(4, 0) = 1e-310;
    a.crsre(4) = 1e300;
    pauseOn(a, "XFER", 2);

    a.cmdifft_click();

    for (int i = 0; i < a.npoint; ++i) ASSERT_TRUE(std::isfinite(a.wave(i, 1))) << i;
    // Point 0: H(0) + 2 per remaining line, over K + 1.
    EXPECT_NEAR(a.wave(0, 1), (1.0 + 2.0 * (k - 2)) / (k + 1), 1e-12);
}

TEST_F(TransferRebuild, SilentChAGivesASilentFrame) {
    fillNoise(a, 1, 2);
    analyseByDefinition(a); // ChA is all zero after start-up
    pauseOn(a, "XFER", 2);
    a.cmdifft_click();
    // With no ChA power on any line, every line is left out, so every rebuilt point is exactly 0.
    for (int i = 0; i < a.npoint; ++i) ASSERT_EQ(a.wave(i, 1), 0) << i;
}

// One refused state: the test name, whether to pause, the modes of display 0 and display 1, and
// the channel on display 0.
struct RefusedCase {
    const char* name;
    bool paused;
    const char* lower;
    const char* upper;
    int ch;
};

class IfftRefused : public AnalyzerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(IfftRefused, OnlyBeeps) {
    const RefusedCase c = GetParam();
    fillNoise(a, 0, 1);
    fillNoise(a, 1, 2);
    analyseByDefinition(a);
    // Both frames are set to 0.5 after the spectra are formed, so any write by the refused IFFT
    // shows up in them.
    for (int i = 0; i < a.npoint; ++i) a.wave(i, 0) = a.wave(i, 1) = 0.5;
    if (c.paused) a.runpause();
    // Index 0 is the display that IFFT acts on. The upper-only cases put XFER or SPEC at index 1
    // and must still be refused.
    a.dispmode = {c.lower, c.upper};
    a.dispch[0] = static_cast<std::int16_t>(c.ch);
    host.busyChanges.clear();

    a.cmdifft_click();

    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(host.busyChanges.empty());
    for (int i = 0; i < a.npoint; ++i) {
        ASSERT_EQ(a.wave(i, 0), 0.5);
        ASSERT_EQ(a.wave(i, 1), 0.5);
    }
}

// Running SPEC and running XFER are refused, and so is every paused mode on display 0 other than
// those two.
INSTANTIATE_TEST_SUITE_P(Cases, IfftRefused,
                         ::testing::Values(RefusedCase{"RunningSpec", false, "SPEC", "", 0},
                                           RefusedCase{"RunningXfer", false, "XFER", "", 2},
                                           RefusedCase{"Time", true, "TIME", "", 0},
                                           RefusedCase{"Corr", true, "CORR", "", 0},
                                           RefusedCase{"Crsp", true, "CRSP", "", 2},
                                           RefusedCase{"Coh", true, "COH", "", 2},
                                           RefusedCase{"Nyquist", true, "nyq", "", 2},
                                           RefusedCase{"XferOnUpperOnly", true, "TIME", "XFER", 0},
                                           RefusedCase{"SpecOnUpperOnly", true, "CORR", "SPEC", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
