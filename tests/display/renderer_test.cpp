#include "support/analyzer_fixture.h"

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

using Op = RecordingSurface::Op;

class Renderer : public AnalyzerTest {
  protected:
    // Puts screen s into a mode, channel and view as the buttons would leave it.
    void show(int s, const char* mode, int ch, const char* view) {
        a.dispmode[static_cast<std::size_t>(s)] = mode;
        a.dispch[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(ch);
        a.panel.lblm[static_cast<std::size_t>(s)].caption = view;
    }
    // Frame time by the time bar's position (4 = 0.1 s, 8 = 1 s, 0 = 0.01 s).
    void frameTime(int position) { a.panel.vstrange.setValue(position); }
    struct Labels {
        std::string left, right, top, bottom, dim;
    };
    Labels labels(int s) const {
        const auto i = static_cast<std::size_t>(s);
        const Panel& p = a.panel;
        return {p.lblmf[i].caption, p.lblf[i].caption, p.lblpv[i].caption, p.lblmv[i].caption,
                p.lbldim[i].caption};
    }
    // Identical spectra on both channels: cross spectrum = power, coherence 1.
    void sameSignalOnBoth(double power) {
        for (int k = 0; k <= a.nline; ++k) {
            a.pwrsp(k, 0) = a.pwrsp(k, 1) = power * (k + 1);
            a.crsre(k) = power * (k + 1);
            a.crsim(k) = 0;
        }
    }
    double sh() const { return 1512; }
    double yc() const { return 751; }
};

// ---- Axis labels -------------------------------------------------------------------------

struct EndCase {
    const char* mode;
    int ch;
    int timeBar; // vstrange position
    const char* left;
    const char* right;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << c.mode << " ch" << c.ch << " bar " << c.timeBar;
}

class HorizontalLabels : public Renderer, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HorizontalLabels, FollowTheFrameTime) {
    const auto& c = GetParam();
    frameTime(c.timeBar);
    show(0, c.mode, c.ch, "REAL");
    a.drawscreens();
    EXPECT_EQ(labels(0).left, c.left);
    EXPECT_EQ(labels(0).right, c.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, HorizontalLabels,
                         ::testing::Values(EndCase{"TIME", 1, 8, "", "1.00 sec"},
                                           EndCase{"TIME", 0, 4, "", "100.00 msec"},
                                           EndCase{"TIME", 0, 12, "", "10.0 sec"},
                                           EndCase{"TIME", 0, 0, "", "10.00 msec"},
                                           EndCase{"CORR", 0, 8, "-5.00E-01 sec", "5.00E-01 sec"},
                                           EndCase{"CORR", 1, 4, "-5.00E-02 sec", "5.00E-02 sec"},
                                           EndCase{"CORR", 2, 8, "-0.50 sec", "0.50 sec"},
                                           EndCase{"CORR", 2, 4, "-50.00 msec", "50.00 msec"},
                                           EndCase{"CORR", 2, 5, "-0.10 sec", "0.10 sec"},
                                           EndCase{"nyq", 2, 8, "", ""}));

struct FmaxCase {
    const char* mode;
    int ch;
    int timeBar;
    const char* right;
};

std::ostream& operator<<(std::ostream& os, const FmaxCase& c) {
    return os << c.mode << " bar " << c.timeBar;
}

class FrequencyEnd : public Renderer, public ::testing::WithParamInterface<FmaxCase> {};

TEST_P(FrequencyEnd, ShowsFmax) {
    const auto& c = GetParam();
    frameTime(c.timeBar);
    show(0, c.mode, c.ch, "MAG");
    a.drawscreens();
    EXPECT_EQ(labels(0).left, "");
    EXPECT_EQ(labels(0).right, c.right);
}

// fmax = 1000 exactly at T = 0.1 s; 100 Hz at 1 s; 10 kHz at 0.01 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyEnd,
    ::testing::Values(FmaxCase{"SPEC", 0, 4, "1.0 kHz"}, FmaxCase{"XFER", 2, 4, "1.00 kHz"},
                      FmaxCase{"CRSP", 2, 4, "1.00 kHz"}, FmaxCase{"COH", 2, 4, "1000.00 Hz"},
                      FmaxCase{"SPEC", 1, 8, "100.00 Hz"}, FmaxCase{"COH", 2, 0, "10.00 kHz"},
                      FmaxCase{"XFER", 2, 8, "100.00 Hz"}));

struct VerticalCase {
    const char* mode;
    int ch;
    const char* view;
    bool ylog;
    int gain;
    const char* top;
    const char* bottom;
    const char* dim;
};

std::ostream& operator<<(std::ostream& os, const VerticalCase& c) {
    return os << c.mode << " ch" << c.ch << " " << c.view << (c.ylog ? " log " : " lin ") << c.gain;
}

class VerticalLabels : public Renderer, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalLabels, NameTheScale) {
    const auto& c = GetParam();
    a.panel.vsvrange[1].setValue(10); // ChB 2 V: vrange 1, 2, 200, 2; dbtop 0, 6, 36, 3
    show(0, c.mode, c.ch, c.view);
    a.ylog = c.ylog;
    a.ylogdb = static_cast<std::int16_t>(c.gain);
    a.drawscreens();
    EXPECT_EQ(labels(0).top, c.top);
    EXPECT_EQ(labels(0).bottom, c.bottom);
    EXPECT_EQ(labels(0).dim, c.dim);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalLabels,
    ::testing::Values(VerticalCase{"TIME", 1, "REAL", true, 0, "2", "-2", "V"},
                      VerticalCase{"CORR", 0, "REAL", true, 0, "1.0", "-1.0", ""},
                      VerticalCase{"CORR", 2, "REAL", true, 0, "1.0", "-1.0", ""},
                      VerticalCase{"SPEC", 0, "MAG", true, 0, "0", "-60", "dBV"},
                      VerticalCase{"SPEC", 0, "MAG", true, 20, "20", "-80", "dBV"},
                      VerticalCase{"SPEC", 1, "MAG", false, 0, "2", "0", "V^2"},
                      VerticalCase{"SPEC", 1, "PHASE", true, 0, "200", "-200", "deg"},
                      VerticalCase{"SPEC", 1, "IMAG", true, 0, "2", "-2", "V"},
                      VerticalCase{"CRSP", 2, "MAG", true, 10, "13", "-67", "dBV"},
                      VerticalCase{"CRSP", 2, "MAG", false, 0, "2.00", "0.00", "V^2"},
                      VerticalCase{"CRSP", 2, "REAL", false, 0, "2.00", "-2.00", "V^2"},
                      VerticalCase{"CRSP", 2, "PHASE", false, 0, "200", "-200", "deg"},
                      VerticalCase{"XFER", 2, "MAG", true, 0, "36", "-24", "dB"},
                      VerticalCase{"XFER", 2, "MAG", false, 0, "200.00", "0.00", ""},
                      VerticalCase{"XFER", 2, "IMAG", true, 0, "200.00", "-200.00", ""},
                      VerticalCase{"XFER", 2, "PHASE", true, 0, "200", "-200", "deg"},
                      VerticalCase{"COH", 2, "MAG", true, 0, "1.0", "0", ""},
                      VerticalCase{"nyq", 2, "", true, 0, "200.00", "-200.00", ""}));

TEST_F(Renderer, OtherUnitReadsU) {
    a.unitval = 2;
    show(0, "TIME", 1, "REAL");
    show(1, "SPEC", 0, "MAG");
    a.drawscreens();
    EXPECT_EQ(labels(0).dim, "U");
    EXPECT_EQ(labels(1).dim, "dBU");
    a.ylog = false;
    a.drawscreens();
    EXPECT_EQ(labels(1).dim, "U^2");
}

// ---- Point values ------------------------------------------------------------------------

TEST_F(Renderer, TimeScreenPutsTheRangeAtTheEdges) {
    show(1, "TIME", 1, "REAL");
    a.wave(0, 1) = 1;
    a.wave(1, 1) = -1;
    a.wave(2, 1) = 0.5;
    a.wave(3, 0) = 1; // the other channel is not shown
    a.drawscreens();
    EXPECT_DOUBLE_EQ(a.ploty(0, 1), 0);
    EXPECT_DOUBLE_EQ(a.ploty(1, 1), 2 * yc());
    EXPECT_DOUBLE_EQ(a.ploty(2, 1), yc() / 2);
    EXPECT_DOUBLE_EQ(a.ploty(3, 1), yc());
    EXPECT_DOUBLE_EQ(a.ploty(255, 1), yc());
    for (int i = 0; i <= a.lastpt; ++i) EXPECT_EQ(a.plotok(i, 1), 1);
    EXPECT_EQ(a.panel.lbloctall[1].caption, " ");
}

TEST_F(Renderer, SpecMagLogSpansSixtyDecibelsPlusGain) {
    show(0, "SPEC", 0, "MAG");
    a.pwrsp(0, 0) = 1;
    a.pwrsp(1, 0) = 1e-6;
    a.pwrsp(2, 0) = 1e-3;
    a.pwrsp(3, 0) = 0;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(0, 0), 0, 1e-9);
    EXPECT_NEAR(a.ploty(1, 0), sh(), 1e-9);
    EXPECT_NEAR(a.ploty(2, 0), sh() / 2, 1e-9);
    // A power of 0 lies far below (the drawer clamps it back to 65536), it has not failed.
    EXPECT_EQ(a.plotok(3, 0), 1);
    EXPECT_EQ(a.ploty(3, 0), 65536);
    // 20 dB more on either side: 20 dB at the top, -80 dB at the bottom.
    a.ylogdb = 20;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(0, 0), sh() * 20 / 100, 1e-9);
    EXPECT_NEAR(a.ploty(1, 0), sh() * 80 / 100, 1e-9);
    a.pwrsp(4, 0) = 1e-8;
    a.pwrsp(5, 0) = 100;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(4, 0), sh(), 1e-9);
    EXPECT_NEAR(a.ploty(5, 0), 0, 1e-9);
    EXPECT_DOUBLE_EQ(a.ovall, 1 + 1e-6 + 1e-3 + 1e-8 + 100);
}

TEST_F(Renderer, SpecMagLinearSumsTheOverall) {
    show(0, "SPEC", 0, "MAG");
    a.ylog = false;
    double sum = 0;
    for (int k = 0; k <= a.nline; ++k) {
        a.pwrsp(k, 0) = 0.01 * k;
        sum += 0.01 * k;
    }
    a.drawscreens();
    EXPECT_DOUBLE_EQ(a.ovall, sum);
    EXPECT_DOUBLE_EQ(a.ploty(0, 0), sh() - 10);      // nothing lies just above the bottom
    EXPECT_DOUBLE_EQ(a.ploty(100, 0), -10);          // the full range
    EXPECT_DOUBLE_EQ(a.ploty(50, 0), sh() / 2 - 10); // half of it
    EXPECT_EQ(labels(0).bottom, "0");
    EXPECT_EQ(a.panel.lbloctall[0].caption, "Ov.ALL=50.5 ");
}

struct SpecViewCase {
    const char* view;
    double re, im;
    double y;
};

std::ostream& operator<<(std::ostream& os, const SpecViewCase& c) {
    return os << c.view << " " << c.re << " " << c.im;
}

class SpecViews : public Renderer, public ::testing::WithParamInterface<SpecViewCase> {};

// The channel spectrum shows -specim as its imaginary part.
TEST_P(SpecViews, MapTheValue) {
    const auto& c = GetParam();
    show(0, "SPEC", 1, c.view);
    a.specre(7, 1) = c.re;
    a.specim(7, 1) = c.im;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(7, 0), c.y, 1e-9);
    // A zero line across the whole width goes under the trace.
    const auto& items = bench.lower.items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].op, Op::Line);
    EXPECT_DOUBLE_EQ(items[0].x2, 4692);
    EXPECT_DOUBLE_EQ(items[0].y1, yc());
    EXPECT_EQ(items[0].colour, colours::grey);
    EXPECT_EQ(items[1].op, Op::Box);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecViews,
                         ::testing::Values(SpecViewCase{"REAL", 1, 0, 0},
                                           SpecViewCase{"REAL", -0.5, 0, 751 * 1.5},
                                           SpecViewCase{"IMAG", 0, -1, 0},
                                           SpecViewCase{"IMAG", 0, 1, 1502},
                                           SpecViewCase{"PHASE", 0, -1, 751 - 751.0 / 200 * 90},
                                           SpecViewCase{"PHASE", -1, 0, 751 - 751.0 / 200 * 180}));

TEST_F(Renderer, MagnitudeHasNoZeroLine) {
    show(0, "SPEC", 0, "MAG");
    a.drawscreens();
    EXPECT_EQ(bench.lower.items().front().op, Op::Box);
}

TEST_F(Renderer, TransferFailsOnlyWhereChAIsSilent) {
    sameSignalOnBoth(0.5);
    a.pwrsp(10, 0) = 0;
    for (const char* view : {"MAG", "REAL", "IMAG"}) {
        for (bool ylog : {true, false}) {
            show(0, "XFER", 2, view);
            a.ylog = ylog;
            a.drawscreens();
            EXPECT_EQ(a.ploty(10, 0), -20) << view << ylog;
            EXPECT_EQ(a.plotok(10, 0), 0) << view << ylog;
            for (int k : {0, 9, 11, 100}) EXPECT_EQ(a.plotok(k, 0), 1) << view << k;
        }
    }
    // H = 1 everywhere else: 0 dB, the middle of the +30 .. -30 dB scale.
    show(0, "XFER", 2, "MAG");
    a.ylog = true;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(11, 0), sh() / 2, 1e-9);
    // The failed line stands alone: neither joined from nor to.
    int lone = 0;
    for (const auto& it : bench.lower.items())
        if (it.op == Op::Point && it.y1 == -20) ++lone;
    EXPECT_EQ(lone, 1);
    // The phase needs no division and stays drawable.
    show(0, "XFER", 2, "PHASE");
    a.drawscreens();
    EXPECT_EQ(a.plotok(10, 0), 1);
}

TEST_F(Renderer, CoherenceOfIdenticalChannelsIsOne) {
    sameSignalOnBoth(0.25);
    show(0, "COH", 2, "MAG");
    a.drawscreens();
    for (int k = 0; k <= a.nline; ++k) {
        EXPECT_NEAR(a.ploty(k, 0), 0, 1e-9) << k;
        EXPECT_EQ(a.plotok(k, 0), 1);
    }
    a.pwrsp(3, 1) = 0;
    a.crsre(4) = 0; // no cross power: coherence 0 at the bottom
    a.drawscreens();
    EXPECT_EQ(a.ploty(3, 0), -20);
    EXPECT_EQ(a.plotok(3, 0), 0);
    EXPECT_NEAR(a.ploty(4, 0), sh(), 1e-9);
    // The coherence has no zero line.
    EXPECT_EQ(bench.lower.items().front().op, Op::Box);
}

TEST_F(Renderer, CrossSpectrumMagnitudeAndParts) {
    show(0, "CRSP", 2, "MAG");
    a.crsre(1) = 0.6;
    a.crsim(1) = 0.8;   // |C| = 1: 0 dB at the top of a 0 .. -60 dB scale
    a.crsre(2) = 0.001; // |C|^2 = 1E-06: -30 dB, mid-scale
    a.drawscreens();
    EXPECT_NEAR(a.ploty(1, 0), 0, 1e-9);
    EXPECT_NEAR(a.ploty(2, 0), sh() / 2, 1e-9);
    a.ylog = false;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(1, 0), sh() - 10 - sh(), 1e-9);
    show(0, "CRSP", 2, "IMAG"); // shown unchanged, unlike a channel spectrum
    a.drawscreens();
    EXPECT_NEAR(a.ploty(1, 0), yc() - yc() * 0.8, 1e-9);
    show(0, "CRSP", 2, "PHASE");
    a.drawscreens();
    EXPECT_NEAR(a.ploty(1, 0), yc() - yc() / 200 * phasedeg(0.6, 0.8), 1e-9);
}

TEST_F(Renderer, AutoCorrelationIsNormalizedByItsZeroLag) {
    show(0, "CORR", 1, "REAL");
    // ChB carries one line: its correlation is a cosine over the lags, 1 at lag 0 (index N/2)
    // and -1 at lag -N/2 (index 0).
    a.pwrsp(1, 1) = 3;
    a.drawscreens();
    EXPECT_NEAR(a.ploty(128, 0), 0, 1e-9);
    EXPECT_NEAR(a.ploty(0, 0), 2 * yc(), 1e-6);
    EXPECT_NEAR(a.ploty(64, 0), yc(), 1e-6);
    EXPECT_EQ(a.panel.lbloctall[0].caption, " ");
    // A silent channel: every point fails and none is joined.
    a.pwrsp(1, 1) = 0;
    a.drawscreens();
    for (int i = 0; i <= a.lastpt; ++i) {
        EXPECT_EQ(a.ploty(i, 0), -20);
        EXPECT_EQ(a.plotok(i, 0), 0);
    }
    for (const auto& it : bench.lower.items())
        if (it.colour == colours::cyan) {
            EXPECT_EQ(it.op, Op::Point);
        }
}

TEST_F(Renderer, CrossCorrelationDrawsThePointsCrosscorrLeaves) {
    show(0, "CORR", 2, "REAL");
    // Identical flat spectra on both channels: crosscorr puts the peak at the top edge in the
    // middle.
    for (int k = 0; k <= a.nline; ++k) {
        a.pwrsp(k, 0) = a.pwrsp(k, 1) = 1;
        a.crsre(k) = 1;
        a.crsim(k) = 0;
    }
    a.drawscreens();
    EXPECT_DOUBLE_EQ(a.ploty(128, 0), 0);
    const auto& items = bench.lower.items();
    ASSERT_EQ(items.size(), 2u + 256u);
    EXPECT_DOUBLE_EQ(items[2 + 128].y2, 0);
    EXPECT_DOUBLE_EQ(items[2 + 128].x2, a.plotx(128));
}

// ---- 1/1-octave bands --------------------------------------------------------------------

struct OctaveCase {
    bool large; // N = 1024, K = 400, T = 0.01 s; else N = 256, K = 100, T = 0.1 s
    std::vector<std::pair<int, int>> bands;
    int firstHiddenAbove;
};

class OctaveBands : public Renderer, public ::testing::WithParamInterface<OctaveCase> {};

TEST_P(OctaveBands, EveryLineOfABandCarriesItsTotal) {
    const auto& c = GetParam();
    if (c.large) {
        a.cmdPdown_click(); // N = 1024
        frameTime(0);       // T = 0.01 s
    } else {
        frameTime(4); // T = 0.1 s
    }
    a.xlog = 1;
    a.octave = 1;
    show(0, "SPEC", 0, "MAG");
    // Distinct powers, so that every band's total differs.
    for (int k = 0; k <= a.nline; ++k) a.pwrsp(k, 0) = 1e-4 * (1 + k % 7);
    a.drawscreens();

    const double scale = sh() / 60;
    double overall = 0;
    for (const auto& [from, to] : c.bands) {
        double total = 0;
        for (int k = from; k <= to; ++k) total += a.pwrsp(k, 0);
        overall += total;
        const double y = sh() - scale * (10 * std::log10(total) + 60);
        for (int k = from; k <= to; ++k) {
            EXPECT_NEAR(a.ploty(k, 0), y, 1e-9) << k;
            EXPECT_DOUBLE_EQ(a.linebuf(k, 0), total) << k;
            EXPECT_EQ(a.plotok(k, 0), 0) << k;
        }
    }
    for (int k : {0, 1}) {
        EXPECT_EQ(a.ploty(k, 0), 65536) << k;
        EXPECT_EQ(a.linebuf(k, 0), 0) << k;
    }
    for (int k = c.firstHiddenAbove; k <= a.nline; ++k) {
        EXPECT_EQ(a.ploty(k, 0), 65536) << k;
        EXPECT_EQ(a.linebuf(k, 0), 0) << k;
        EXPECT_EQ(a.plotok(k, 0), 0) << k;
    }
    EXPECT_NEAR(a.ovall, overall, 1e-12);
    // The bands are contiguous from line 2 up to the first hidden line.
    EXPECT_EQ(c.bands.front().first, 2);
    EXPECT_EQ(c.bands.back().second + 1, c.firstHiddenAbove);
    // plotfreq draws them as bars.
    int bars = 0;
    for (const auto& it : bench.lower.items()) bars += it.op == Op::FilledBox;
    EXPECT_EQ(bars, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OctaveBands,
    ::testing::Values(
        OctaveCase{false, {{2, 2}, {3, 4}, {5, 8}, {9, 17}, {18, 35}, {36, 70}}, 71},
        OctaveCase{
            true, {{2, 3}, {4, 7}, {8, 14}, {15, 28}, {29, 56}, {57, 113}, {114, 226}}, 227}));

TEST_F(Renderer, OctaveNeedsTheLogarithmicScale) {
    frameTime(4);
    a.xlog = 1;
    a.octave = 1;
    a.ylog = false;
    show(0, "SPEC", 0, "MAG");
    for (int k = 0; k <= a.nline; ++k) a.pwrsp(k, 0) = 0.5;
    a.drawscreens();
    for (int k = 0; k <= a.nline; ++k) EXPECT_EQ(a.plotok(k, 0), 1);
    EXPECT_DOUBLE_EQ(a.ovall, 0.5 * 101);
}

// The last band ends at the highest edge at or below fmax, found with the same edges that
// bound the bands: with fmax just above 1414 * 2^m but below the edge 1414.21356 * 2^m the band
// below fmax is written and every line above it hidden, none keeping an older value.
struct OctaveEndCase {
    int upPresses; // N buttons: 0 (K 100), 2 (K 400)
    double fmax;
};

std::ostream& operator<<(std::ostream& os, const OctaveEndCase& c) {
    return os << "K step " << c.upPresses << " fmax " << c.fmax;
}

class OctaveBandEnd : public Renderer, public ::testing::WithParamInterface<OctaveEndCase> {};

TEST_P(OctaveBandEnd, EveryLineIsInACompleteBandOrHidden) {
    const auto& c = GetParam();
    for (int i = 0; i < c.upPresses; ++i) a.cmdPup_click();
    a.rectime = a.nline / c.fmax;
    a.settiming();
    ASSERT_NEAR(a.fmax, c.fmax, 1e-9 * c.fmax);
    a.xlog = 1;
    a.octave = 1;
    show(0, "SPEC", 0, "MAG");
    for (int k = 0; k <= a.nline; ++k) {
        a.pwrsp(k, 0) = 1e-4 * (1 + k % 5);
        a.ploty(k, 0) = 123; // left from an earlier pass
        a.linebuf(k, 0) = 7;
    }
    a.drawscreens();

    // From the definition: line k (f = df * k) lies in the octave [E 2^n, E 2^(n+1)) with
    // E = 1414.21356; it shows when that octave starts above line 1 and ends at or below fmax.
    const double edge = 1414.21356;
    const double first = edge * std::exp2(std::floor(std::log2(a.df / edge)) + 1);
    std::vector<int> bandOf(static_cast<std::size_t>(a.nline) + 1, -1000);
    for (int k = 1; k <= a.nline; ++k) {
        const double f = a.df * k;
        const int n = static_cast<int>(std::floor(std::log2(f / edge)));
        if (edge * std::exp2(n) >= first && edge * std::exp2(n + 1) <= a.fmax)
            bandOf[static_cast<std::size_t>(k)] = n;
    }
    double overall = 0;
    std::map<int, double> bandY; // the level of every band shown
    for (int k = 0; k <= a.nline; ++k) {
        const int n = bandOf[static_cast<std::size_t>(k)];
        if (n == -1000) {
            EXPECT_EQ(a.ploty(k, 0), 65536) << k;
            EXPECT_EQ(a.linebuf(k, 0), 0) << k;
            continue;
        }
        double total = 0;
        for (int m = 1; m <= a.nline; ++m)
            if (bandOf[static_cast<std::size_t>(m)] == n) total += a.pwrsp(m, 0);
        const double y = sh() - sh() / 60 * (10 * std::log10(total) + 60);
        EXPECT_NEAR(a.linebuf(k, 0), total, 1e-15) << k;
        EXPECT_NEAR(a.ploty(k, 0), y, 1e-9) << k;
        if (!bandY.contains(n)) overall += total;
        bandY[n] = y;
    }
    EXPECT_FALSE(bandY.empty());
    EXPECT_NEAR(a.ovall, overall, 1e-12);
    // Each bar, found by its centre 1414 * 2^(n + 0.5) Hz, stands at its own band's level, or
    // wholly below the area for a band not shown; none at a level an earlier pass left.
    const double width = 4692 - 20;
    int bars = 0;
    for (const auto& it : bench.lower.items()) {
        if (it.op != Op::FilledBox) continue;
        ++bars;
        const double x = (it.x1 + it.x2) / 2;
        const double f = a.fmax * std::pow(a.nline, (x - 10) / width) / a.nline;
        const int n = static_cast<int>(std::lround(std::log2(f / 1414) - 0.5));
        EXPECT_NEAR(it.y2, bandY.contains(n) ? bandY[n] : 65536, 1e-9) << "bar at " << x;
    }
    EXPECT_GT(bars, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OctaveBandEnd,
                         ::testing::Values(OctaveEndCase{0, 1414.1}, OctaveEndCase{0, 707.05},
                                           OctaveEndCase{0, 2828.3}, OctaveEndCase{2, 5656.5},
                                           OctaveEndCase{0, 1000}, OctaveEndCase{0, 1414.3},
                                           OctaveEndCase{2, 40000}));

// ---- What is and is not drawn ------------------------------------------------------------

struct IgnoredCase {
    const char* mode;
    int ch;
};

std::ostream& operator<<(std::ostream& os, const IgnoredCase& c) {
    return os << "\"" << c.mode << "\" ch" << c.ch;
}

class IgnoredCombination : public Renderer, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredCombination, LeavesTheScreenAsItWas) {
    a.drawscreens();
    const auto before = labels(1);
    const int clears = bench.upper.clears();
    const auto items = bench.upper.items().size();
    a.ploty(5, 1) = 123;
    show(1, GetParam().mode, GetParam().ch, "MAG");
    a.drawscreens();
    EXPECT_EQ(labels(1).right, before.right);
    EXPECT_EQ(labels(1).top, before.top);
    EXPECT_EQ(labels(1).dim, before.dim);
    EXPECT_EQ(bench.upper.clears(), clears);
    EXPECT_EQ(bench.upper.items().size(), items);
    EXPECT_EQ(a.ploty(5, 1), 123);
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoredCombination,
                         ::testing::Values(IgnoredCase{"SPEC", 2}, IgnoredCase{"COH", 0},
                                           IgnoredCase{"TIME", 2}, IgnoredCase{"XFER", 1},
                                           IgnoredCase{"", 1}, IgnoredCase{"nyq", 0}));

TEST_F(Renderer, FailedArithmeticNeverStopsThePass) {
    const double inf = std::numeric_limits<double>::infinity();
    show(0, "TIME", 0, "REAL");
    a.wave(4, 0) = inf;
    a.wave(5, 0) = std::numeric_limits<double>::quiet_NaN();
    a.wave(6, 0) = 0.25;
    show(1, "XFER", 2, "REAL");
    a.crsre(3) = 1e300;
    a.pwrsp(3, 0) = 1e-300; // overflows
    a.pwrsp(4, 0) = 1;
    a.crsre(4) = 1;
    a.drawscreens();
    EXPECT_EQ(a.ploty(4, 0), -20);
    EXPECT_EQ(a.ploty(5, 0), -20);
    EXPECT_EQ(a.plotok(5, 0), 0);
    EXPECT_DOUBLE_EQ(a.ploty(6, 0), yc() * 0.75);
    EXPECT_EQ(a.ploty(3, 1), -20);
    EXPECT_EQ(a.plotok(3, 1), 0);
    EXPECT_DOUBLE_EQ(a.ploty(4, 1), yc() - yc() / 100);
    EXPECT_TRUE(a.panel.lblerror.caption.empty());
}

// A value that is not a finite number fails its point before any logarithm or angle is
// taken: safelog10 would put it at -32767 dB, phasedeg at some ordinary angle.
struct NonFiniteCase {
    const char* mode;
    int ch;
    const char* view;
    bool ylog;
    double value;
    bool cross; // the value goes into the cross spectrum, else into ChA's spectra
};

std::ostream& operator<<(std::ostream& os, const NonFiniteCase& c) {
    return os << c.mode << " " << c.view << (c.ylog ? " log " : " lin ") << c.value;
}

class NonFinitePoint : public Renderer, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFinitePoint, Fails) {
    const auto& c = GetParam();
    sameSignalOnBoth(0.5);
    if (c.cross) {
        a.crsre(9) = c.value;
    } else {
        a.pwrsp(9, 0) = c.value;
        a.specre(9, 0) = c.value;
    }
    show(0, c.mode, c.ch, c.view);
    a.ylog = c.ylog;
    a.drawscreens();
    EXPECT_EQ(a.ploty(9, 0), -20);
    EXPECT_EQ(a.plotok(9, 0), 0);
    EXPECT_EQ(a.plotok(8, 0), 1);
    EXPECT_EQ(a.plotok(10, 0), 1);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFinitePoint,
    ::testing::Values(NonFiniteCase{"SPEC", 0, "MAG", true, kNotANumber, false},
                      NonFiniteCase{"SPEC", 0, "MAG", true, kInfinity, false},
                      NonFiniteCase{"SPEC", 0, "MAG", true, -kInfinity, false},
                      NonFiniteCase{"SPEC", 0, "PHASE", true, kNotANumber, false},
                      NonFiniteCase{"SPEC", 0, "PHASE", true, kInfinity, false},
                      NonFiniteCase{"CRSP", 2, "MAG", true, kNotANumber, true},
                      NonFiniteCase{"CRSP", 2, "PHASE", true, -kInfinity, true},
                      NonFiniteCase{"XFER", 2, "MAG", true, kNotANumber, true},
                      NonFiniteCase{"XFER", 2, "PHASE", true, kNotANumber, true},
                      NonFiniteCase{"XFER", 2, "PHASE", true, kInfinity, true}));

// The phase of the transfer function is the cross spectrum's: ChA's power, whatever it is,
// does not enter it.
TEST_F(Renderer, TransferPhaseNeedsOnlyAFiniteCrossSpectrum) {
    sameSignalOnBoth(0.5);
    a.crsim(4) = a.crsre(4); // 45 degrees
    a.pwrsp(3, 0) = kInfinity;
    a.pwrsp(4, 0) = kNotANumber;
    show(0, "XFER", 2, "PHASE");
    a.drawscreens();
    EXPECT_NEAR(a.ploty(3, 0), yc(), 1e-9);
    EXPECT_NEAR(a.ploty(4, 0), yc() - yc() / 200 * 45, 1e-9);
    EXPECT_EQ(a.plotok(3, 0), 1);
    EXPECT_EQ(a.plotok(4, 0), 1);
}

struct OverallScreenCase {
    const char* mode;
    int ch;
    const char* view;
};

std::ostream& operator<<(std::ostream& os, const OverallScreenCase& c) {
    return os << c.mode << " " << c.view;
}

class OverallOnSpecMagOnly : public Renderer,
                             public ::testing::WithParamInterface<OverallScreenCase> {};

// The lower screen's SPEC MAG trace leaves its overall value; the upper screen, in any other
// mode or view, shows a blank readout instead of that value.
TEST_P(OverallOnSpecMagOnly, OtherModesBlankTheReadout) {
    const auto& c = GetParam();
    sameSignalOnBoth(0.5);
    a.ylog = false;
    show(0, "SPEC", 0, "MAG");
    show(1, c.mode, c.ch, c.view);
    a.drawscreens();
    EXPECT_EQ(a.panel.lbloctall[0].caption, "Ov.ALL=2.6 k");
    EXPECT_EQ(a.panel.lbloctall[1].caption, " ");
    // Drawn first, the upper screen still shows nothing of the lower one's value.
    show(0, c.mode, c.ch, c.view);
    show(1, "SPEC", 1, "MAG");
    a.drawscreens();
    EXPECT_EQ(a.panel.lbloctall[0].caption, " ");
    EXPECT_EQ(a.panel.lbloctall[1].caption, "Ov.ALL=2.6 k");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverallOnSpecMagOnly,
    ::testing::Values(OverallScreenCase{"XFER", 2, "MAG"}, OverallScreenCase{"XFER", 2, "PHASE"},
                      OverallScreenCase{"CRSP", 2, "MAG"}, OverallScreenCase{"CRSP", 2, "IMAG"},
                      OverallScreenCase{"COH", 2, "MAG"}, OverallScreenCase{"nyq", 2, "MAG"},
                      OverallScreenCase{"SPEC", 0, "PHASE"}, OverallScreenCase{"SPEC", 1, "REAL"},
                      OverallScreenCase{"TIME", 0, "MAG"}, OverallScreenCase{"CORR", 2, "MAG"}));

// A failed power on a dB scale: the readout keeps no number and the window reports the failure.
TEST_F(Renderer, FailedOverallReportsDrawError) {
    show(0, "SPEC", 0, "MAG");
    a.pwrsp(3, 0) = kNotANumber;
    a.drawscreens();
    EXPECT_EQ(a.panel.lblerror.caption, "Error!! DRAW_Hz");
    EXPECT_EQ(a.panel.lbloctall[0].caption.find("Ov.ALL=-"), std::string::npos);
}

TEST_F(Renderer, DrawsBothScreensEachTime) {
    show(0, "SPEC", 0, "MAG");
    show(1, "TIME", 1, "REAL");
    const int lower = bench.lower.clears(), upper = bench.upper.clears();
    a.drawscreens();
    EXPECT_EQ(bench.lower.clears(), lower + 1);
    EXPECT_EQ(bench.upper.clears(), upper + 1);
}

} // namespace
} // namespace tavo::test
