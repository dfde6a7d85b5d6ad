// Amplitude correction: a sine's line reads its amplitude through any window (within the
// window's scallop loss between lines), and white noise's lines divided by the window's noise
// bandwidth give its density.
#include "analysis/spectral_support.h"
#include "analysis/window_shapes.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo::test {
namespace {

using AmplitudeCorrection = AnalyzerTest;

// The largest line of ChA's power spectrum after one frame of a sine of amplitude 0.7 at
// `line` lines (any fraction), in dB against the sine's amplitude.
double peakError(Analyzer& a, double line, double phase) {
    const int n = a.npoint;
    fillChannel(a, 0,
                [&](int i) { return 0.7 * std::sin(2 * std::numbers::pi * line * i / n + phase); });
    fillChannel(a, 1, [](int) { return 0.0; });
    a.analyseframe();
    const double* p = a.pwrsp.column(0);
    const double peak = *std::max_element(p, p + a.nline + 1);
    return 10 * std::log10(peak / (0.7 * 0.7));
}

struct Scallop {
    double offset; // fraction of a line between the sine and the line below it
};

class FlatTopScallop : public AnalyzerTest, public ::testing::WithParamInterface<Scallop> {};

TEST_P(FlatTopScallop, ASineReadsItsAmplitudeWithinAHundredthOfADecibel) {
    a.ampcorr = true;
    a.setwindow(WindowShape::FlatTop);
    for (const double phase : {0.0, 0.9, 2.3})
        EXPECT_LT(std::abs(peakError(a, 30 + GetParam().offset, phase)), 0.01) << phase;
    // Without the correction the line is short by the window's coherent gain.
    a.ampcorr = false;
    EXPECT_NEAR(peakError(a, 30 + GetParam().offset, 0.4), 20 * std::log10(0.21557895), 0.01);
}

class HannScallop : public AnalyzerTest, public ::testing::WithParamInterface<Scallop> {};

// Hann's known loss between lines: |sinc d / (1 − d²)| at d lines off.
TEST_P(HannScallop, ASineReadsItsAmplitudeLessTheScallopLoss) {
    const double d = GetParam().offset;
    const double sinc = d == 0 ? 1 : std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
    const double loss = 20 * std::log10(sinc / (1 - d * d));
    a.ampcorr = true;
    a.cmdwin_click(1);
    for (const double phase : {0.0, 0.9, 2.3})
        EXPECT_NEAR(peakError(a, 30 + d, phase), loss, 0.01) << phase;
}

INSTANTIATE_TEST_SUITE_P(Offsets, FlatTopScallop,
                         ::testing::Values(Scallop{0}, Scallop{0.25}, Scallop{0.5}));
INSTANTIATE_TEST_SUITE_P(Offsets, HannScallop,
                         ::testing::Values(Scallop{0}, Scallop{0.25}, Scallop{0.5}));

TEST_F(AmplitudeCorrection, ChangesNothingUnderRect) {
    std::mt19937 rng(3);
    fillNoise(a, rng, 1);
    a.analyseframe();
    const std::vector<double> plain(a.pwrsp.column(0), a.pwrsp.column(0) + a.nline + 1);
    a.ampcorr = true;
    a.analyseframe();
    for (int k = 0; k <= a.nline; ++k) ASSERT_EQ(a.pwrsp(k, 0), plain[std::size_t(k)]) << k;
}

// The force window's gain is its share of the frame: a sine inside it reads its amplitude.
TEST_F(AmplitudeCorrection, FollowsTheForceWindow) {
    a.ampcorr = true;
    a.cmdwin_click(2);
    a.panel.hsforceright.setValue(127);
    EXPECT_NEAR(peakError(a, 32, 0.3), 0, 1e-9);
}

struct NoiseCase {
    const char* name;
    int button; // a panel window, or -1 for shape
    WindowShape shape;
    double beta;
};

class NoiseDensity : public AnalyzerTest, public ::testing::WithParamInterface<NoiseCase> {};

// Gaussian noise of variance σ² spreads 2σ² of the program's power (a sine of amplitude A
// holds A², twice its mean square) over the N/2 lines: per line 4σ²/N. Divided by the
// window's noise bandwidth, 256 averaged frames give that within 0.2 dB.
TEST_P(NoiseDensity, PowerOverBandwidthIsTheDensity) {
    const NoiseCase& c = GetParam();
    a.ampcorr = true;
    if (c.button >= 0)
        a.cmdwin_click(c.button);
    else
        a.setwindow(c.shape, c.beta);
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(256);
    a.cmdavgon_click();
    a.cmdstart_click();
    std::mt19937 rng(2024);
    const double sigma = 0.3;
    std::normal_distribution<double> g(0, sigma);
    for (int f = 0; f < 256; ++f) {
        for (int ch = 0; ch < 2; ++ch) fillChannel(a, ch, [&](int) { return g(rng); });
        a.analyseframe();
    }
    ASSERT_EQ(a.avgcount, 256);
    const double bandwidth = enbw(a.wintab.column(a.winidx), std::size_t(a.npoint));
    // Lines clear of line 0, where a window's leakage of the (zero) mean would sit.
    double sum = 0;
    for (int k = 5; k <= a.nline; ++k) sum += a.pwrsp(k, 0) / (bandwidth * a.df);
    const double density = sum / (a.nline - 4);
    const double expected = 4 * sigma * sigma / (a.npoint * a.df);
    EXPECT_NEAR(10 * std::log10(density / expected), 0, 0.2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, NoiseDensity,
                         ::testing::Values(NoiseCase{"RECT", 0, {}, 0}, NoiseCase{"HANI", 1, {}, 0},
                                           NoiseCase{"Hamming", -1, WindowShape::Hamming, 0},
                                           NoiseCase{"BlackmanHarris", -1,
                                                     WindowShape::BlackmanHarris, 0},
                                           NoiseCase{"FlatTop", -1, WindowShape::FlatTop, 0},
                                           NoiseCase{"Kaiser12", -1, WindowShape::Kaiser, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
