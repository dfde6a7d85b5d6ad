// The FFT method against the direct transform: at every frame length of the geometry cycle,
// every screen's values (spectra, correlations, cross spectrum, transfer function, coherence,
// Nyquist plot, in each view) and the inverse transform agree within 1e-9 of full scale.
// Frames beyond the cycle exist only with FFT: the Analysis menu's lengths and the N buttons'
// way back into the cycle are checked here too.
#include "analysis/spectral_support.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace tavo::test {
namespace {

struct Screen {
    const char* name;
    std::function<void(Analyzer&)> choose;
    bool time; // rows are time points (ploty over points) rather than lines
};

const Screen kScreens[] = {
    {"SPEC_A_MAG", [](Analyzer& a) { a.cmdspec_click(0); }, false},
    {"SPEC_B_PHASE",
     [](Analyzer& a) {
         a.cmdspec_click(1);
         a.cmdspect_click(1);
     },
     false},
    {"SPEC_A_REAL",
     [](Analyzer& a) {
         a.cmdspec_click(0);
         a.cmdspect_click(2);
     },
     false},
    {"SPEC_B_IMAG",
     [](Analyzer& a) {
         a.cmdspec_click(1);
         a.cmdspect_click(3);
     },
     false},
    {"CORR_A", [](Analyzer& a) { a.cmdcorr_click(0); }, true},
    {"CORR_B", [](Analyzer& a) { a.cmdcorr_click(1); }, true},
    {"CORR_cross", [](Analyzer& a) { a.cmdcorr_click(2); }, true},
    {"CRSP", [](Analyzer& a) { a.cmdcrsp_click(2); }, false},
    {"XFER_MAG", [](Analyzer& a) { a.cmdxfer_click(); }, false},
    {"XFER_PHASE",
     [](Analyzer& a) {
         a.cmdxfer_click();
         a.cmdspect_click(1);
     },
     false},
    {"COH", [](Analyzer& a) { a.cmdcoh_click(2); }, false},
    {"NYQ", [](Analyzer& a) { a.cmdnyq_click(); }, false},
};

double largest(const double* x, int n) {
    double m = 0;
    for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(x[i]));
    return m;
}

// Max |x − y| over n values, relative to the largest |y| (full scale).
double scaledDifference(const double* x, const double* y, int n) {
    double d = 0;
    for (int i = 0; i < n; ++i) d = std::max(d, std::fabs(x[i] - y[i]));
    const double scale = largest(y, n);
    return scale > 0 ? d / scale : d;
}

// Four frames of a tone plus noise on ChA and a filtered, delayed copy plus other noise on
// ChB, averaged as power spectra, so the coherence is not trivially 1.
void analyseFrames(Analyzer& a, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0, 0.3);
    a.cmdwin_click(1);
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(4);
    a.cmdavgon_click();
    a.cmdstart_click();
    for (int f = 0; f < 4; ++f) {
        std::vector<double> x(static_cast<std::size_t>(a.npoint) + 3);
        for (double& v : x) v = g(rng);
        for (int n = 0; n <= a.lastpt; ++n) {
            const auto u = static_cast<std::size_t>(n);
            a.wave(n, 0) = x[u + 3] + 0.7 * sineAt(n, 17, a.npoint);
            a.wave(n, 1) = 0.5 * x[u + 3] + 0.25 * x[u + 1] + 0.1 * g(rng);
        }
        a.analyseframe();
    }
}

class FftEqualsNormal : public ::testing::TestWithParam<int> {};

TEST_P(FftEqualsNormal, EveryScreenAndTheInverseTransform) {
    const int n = GetParam();
    Bench normal, fft;
    for (Bench* b : {&normal, &fft}) {
        setPoints(b->a, n);
        ASSERT_EQ(b->a.npoint, n);
    }
    normal.a.cmdmethod_click(1);
    ASSERT_EQ(normal.a.method, "Normal");
    fft.a.setmethod("FFT");
    EXPECT_EQ(fft.a.panel.lblmethod.caption, "N=" + std::to_string(n) + " FFT");
    analyseFrames(normal.a, 7);
    analyseFrames(fft.a, 7);
    const int lines = n * 100 / 256 + 1;
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_LT(scaledDifference(fft.a.specre.column(ch), normal.a.specre.column(ch), lines),
                  1e-9);
        EXPECT_LT(scaledDifference(fft.a.specim.column(ch), normal.a.specim.column(ch), lines),
                  1e-9);
        EXPECT_LT(scaledDifference(fft.a.pwrsp.column(ch), normal.a.pwrsp.column(ch), lines), 1e-9);
    }
    EXPECT_LT(scaledDifference(fft.a.crsre.data(), normal.a.crsre.data(), lines), 1e-9);
    EXPECT_LT(scaledDifference(fft.a.crsim.data(), normal.a.crsim.data(), lines), 1e-9);

    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        for (Bench* b : {&normal, &fft}) {
            screen.choose(b->a);
            b->a.drawscreens();
        }
        const int rows = screen.time ? n : lines;
        // The drawn positions, within 1e-9 of the screen's height.
        double moved = 0;
        for (int i = 0; i < rows; ++i)
            moved = std::max(moved, std::fabs(fft.a.ploty(i, 0) - normal.a.ploty(i, 0)));
        EXPECT_LT(moved, 1e-9 * 2 * normal.a.ycentre[0]);
        if (!screen.time)
            EXPECT_LT(scaledDifference(fft.a.linebuf.column(0), normal.a.linebuf.column(0), lines),
                      1e-9);
        else
            for (int c = 0; c < 3; ++c)
                EXPECT_LT(
                    scaledDifference(fft.a.corrbuf.column(c), normal.a.corrbuf.column(c), n + 1),
                    1e-9);
    }

    // The inverse transform of a spectrum and of the transfer function.
    for (auto choose :
         {+[](Analyzer& a) { a.cmdspec_click(1); }, +[](Analyzer& a) { a.cmdxfer_click(); }}) {
        for (Bench* b : {&normal, &fft}) {
            b->a.cmdpause_click();
            choose(b->a);
            b->a.cmdifft_click();
        }
        EXPECT_LT(scaledDifference(fft.a.wave.column(1), normal.a.wave.column(1), n), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(GeometryCycle, FftEqualsNormal, ::testing::Values(256, 512, 1024));

class LongFrames : public AnalyzerTest {};

TEST_F(LongFrames, MenuLengthsKeepTheLinesRuleAndOnlyFft) {
    for (const int n : kFrameLengths) {
        a.setframelength(n);
        EXPECT_EQ(a.npoint, n);
        EXPECT_EQ(a.lastpt, n - 1);
        EXPECT_EQ(a.nline, 100 * n / 256);
        EXPECT_EQ(a.longframe(), n > 1024);
        EXPECT_EQ(a.panel.lblmethod.caption,
                  "N=" + std::to_string(n) + " " + (n > 1024 ? "FFT" : "Fast"));
        // No N·K tables beyond the cycle.
        EXPECT_EQ(a.costab.empty(), n > 1024);
        EXPECT_EQ(a.panel.hstrig.max(), n - 1);
        EXPECT_EQ(a.panel.hsforceright.value(), n - 1);
    }
    // Lengths the menu does not offer change nothing.
    for (const int n : {0, 128, 3000, 131072}) {
        a.setframelength(n);
        EXPECT_EQ(a.npoint, 65536);
    }
}

TEST_F(LongFrames, NButtonsStepBackIntoTheCycle) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    for (const Case c : {Case{4096, true, 256}, Case{4096, false, 1024}, Case{65536, true, 256},
                         Case{65536, false, 1024}}) {
        a.setframelength(c.from);
        if (c.up)
            a.cmdPup_click();
        else
            a.cmdPdown_click();
        EXPECT_EQ(a.npoint, c.to) << c.from << (c.up ? " up" : " down");
        // The chosen method comes back with the cycle.
        EXPECT_EQ(a.panel.lblmethod.caption, "N=" + std::to_string(c.to) + " Fast");
    }
}

TEST_F(LongFrames, ASineAtALongFrameReadsItsAmplitudeOnItsLine) {
    for (const int n : {2048, 65536}) {
        a.setframelength(n);
        fillChannel(a, 0, [&](int i) { return 0.5 * sineAt(i, 700, n); });
        fillChannel(a, 1, [&](int i) { return 0.25 * sineAt(i, 3, n); });
        a.analyseframe();
        EXPECT_NEAR(a.pwrsp(700, 0), 0.25, 1e-12) << n;
        EXPECT_NEAR(a.pwrsp(3, 1), 0.0625, 1e-12) << n;
        EXPECT_LT(a.pwrsp(699, 0), 1e-20) << n;
    }
}

} // namespace
} // namespace tavo::test
