// The Analysis menu's windows: choosing one fills wintab column 3 for the frame, names it on
// the panel, and every method and frame length analyzes with it; the panel's buttons return.
#include "analysis/spectral_support.h"
#include "analysis/window_shapes.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <cstdio>

namespace tavo::test {
namespace {

using MenuWindows = AnalyzerTest;

struct Chosen {
    WindowShape shape;
    double beta;
    const char* label;
};

class MenuWindowChoice : public AnalyzerTest, public ::testing::WithParamInterface<Chosen> {};

TEST_P(MenuWindowChoice, FillsColumnThreeAndNamesIt) {
    const Chosen& c = GetParam();
    a.cmdwin_click(2);
    a.setwindow(c.shape, c.beta);
    EXPECT_EQ(a.winidx, 3);
    EXPECT_EQ(a.panel.lblwin.caption, c.label);
    EXPECT_EQ(a.windowname(), std::string(c.label).substr(9));
    // FORC's marks leave with FORC.
    EXPECT_FALSE(a.panel.lblforce.visible);
    EXPECT_FALSE(a.panel.shforce[0].visible);
    const std::vector<double> w = windowValues(c.shape, c.beta, 256);
    for (int n = 0; n <= a.lastpt; ++n) ASSERT_EQ(a.wintab(n, 3), w[std::size_t(n)]) << n;
    // A new N refills the column for its length.
    a.setframelength(4096);
    const std::vector<double> w4096 = windowValues(c.shape, c.beta, 4096);
    for (int n = 0; n <= a.lastpt; ++n) ASSERT_EQ(a.wintab(n, 3), w4096[std::size_t(n)]) << n;
    EXPECT_EQ(a.panel.lblwin.caption, c.label);
    // The panel's buttons take their windows back.
    a.cmdwin_click(1);
    EXPECT_EQ(a.winidx, 1);
    EXPECT_EQ(a.panel.lblwin.caption, "Window : HANI");
    EXPECT_EQ(a.windowname(), "HANI");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuWindowChoice,
                         ::testing::Values(Chosen{WindowShape::Hamming, 0, "Window : Hamming"},
                                           Chosen{WindowShape::BlackmanHarris, 0,
                                                  "Window : Blackman-Harris"},
                                           Chosen{WindowShape::FlatTop, 0, "Window : Flat-top"},
                                           Chosen{WindowShape::Kaiser, 8.6, "Window : Kaiser 8.6"},
                                           Chosen{WindowShape::Kaiser, 12, "Window : Kaiser 12"}));

struct MethodLength {
    const char* method;
    int n;
};

class MenuWindowMethods : public AnalyzerTest,
                          public ::testing::WithParamInterface<MethodLength> {};

// Each method's lines against the definition with the chosen weights, both channels.
TEST_P(MenuWindowMethods, AnalyseWithTheChosenWindow) {
    const MethodLength& c = GetParam();
    a.setframelength(c.n);
    a.setmethod(c.method);
    ASSERT_EQ(a.framemethod(), c.method);
    a.setwindow(WindowShape::Kaiser, 5);
    std::mt19937 rng(7);
    fillNoise(a, rng, 1);
    a.analyseframe();
    const std::vector<double> w = windowValues(WindowShape::Kaiser, 5, std::size_t(c.n));
    for (int ch = 0; ch < 2; ++ch) {
        const std::vector<double> x(a.wave.column(ch), a.wave.column(ch) + c.n);
        const auto ref = referenceLines(x, w, a.nline);
        for (int k = 0; k <= a.nline; ++k) {
            ASSERT_NEAR(a.specre(k, ch), ref[std::size_t(k)].real(), 1e-9) << k;
            ASSERT_NEAR(a.specim(k, ch), ref[std::size_t(k)].imag(), 1e-9) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, MenuWindowMethods,
                         ::testing::Values(MethodLength{"Normal", 256}, MethodLength{"Fast", 256},
                                           MethodLength{"FFT", 256}, MethodLength{"Normal", 1024},
                                           MethodLength{"Fast", 1024}, MethodLength{"FFT", 1024},
                                           MethodLength{"FFT", 4096}));

// The panel's windows through the same figures as the menu's (printed for the README's table):
// RECT passes everything, HANI halves a sine and widens noise to 1.5 lines.
TEST_F(MenuWindows, PanelWindowsHaveTheirKnownGainAndBandwidth) {
    setPoints(a, 1024);
    struct Figures {
        int column;
        const char* name;
        double gain, bandwidth;
    };
    for (const Figures f : {Figures{0, "RECT", 1, 1}, Figures{1, "HANI", 0.5, 1.5}}) {
        const double* w = a.wintab.column(f.column);
        const double gain = coherentGain(w, 1024);
        const double bandwidth = enbw(w, 1024);
        EXPECT_NEAR(gain, f.gain, 1e-9) << f.name;
        EXPECT_NEAR(bandwidth, f.bandwidth, 1e-9) << f.name;
        std::printf("| %s | %.4f | %.4f |\n", f.name, gain, bandwidth);
    }
}

} // namespace
} // namespace tavo::test
