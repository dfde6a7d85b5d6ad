/*
 * Exercises how the analyzer draws its time and frequency traces onto a recording surface, and
 * what it writes to the panel captions. Each test fills the shared ploty and plotok arrays of one
 * screen, calls plottime or plotfreq, and then reads three things: the operations recorded on
 * bench.lower, the colours shown at chosen positions, and the lbloctall and lblerror captions.
 * Parameterised suites cover the rule that joins two points, the clamping of stored heights,
 * placement on the linear and logarithmic axes, the overall readout in either scale, and octave
 * bars.
 */
#include "support/analyzer_fixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace tavo::test {
namespace {

using Op = RecordingSurface::Op;
using Item = RecordingSurface::Item;

// Fixture shared by every suite below; the parameterised ones derive from it so they get traceOf
// and flat as well.
class TraceDrawing : public AnalyzerTest {
  protected:
    // The trace's operations: everything after the zero line and the frame.
    std::vector<Item> traceOf(const RecordingSurface& s, std::size_t skip) {
        // Copies the items instead of referring to them, so later drawing does not change the
        // returned list; skip must not exceed the item count.
        return {s.items().begin() + static_cast<std::ptrdiff_t>(skip), s.items().end()};
    }
    // Sets every time point of screen s, 0 through lastpt, to height y and marks it drawable, so
    // each point may join its predecessor.
    void flat(int s, double y) {
        for (int i = 0; i <= a.lastpt; ++i) {
            a.ploty(i, s) = y;
            a.plotok(i, s) = 1;
        }
    }
};

TEST_F(TraceDrawing, PlottimeDrawsZeroLineFrameAndOneUnbrokenTrace) {
    flat(0, 700);
    a.panel.lbloctall[0].caption = "Ov.ALL=1.0dB";
    const int clears = bench.lower.clears();
    a.plottime(0);
    const auto& items = bench.lower.items();
    EXPECT_EQ(bench.lower.clears(), clears + 1);
    EXPECT_EQ(a.panel.lbloctall[0].caption, " ");
    // Two grey operations precede the trace, and the 256 after them are one per time point, which
    // means lastpt is 255 here.
    ASSERT_EQ(items.size(), 2u + 256u);
    EXPECT_EQ(items[0].op, Op::Line);
    EXPECT_EQ(items[0].colour, colours::grey);
    EXPECT_DOUBLE_EQ(items[0].y1, 751);
    EXPECT_DOUBLE_EQ(items[0].x2, 4682);
    EXPECT_EQ(items[1].op, Op::Box);
    EXPECT_EQ(items[1].colour, colours::grey);
    EXPECT_DOUBLE_EQ(items[1].x2, 4682);
    EXPECT_DOUBLE_EQ(items[1].y2, 1502);
    // The first point has no predecessor, so it is set as a lone point; each later one is a line
    // from the point before.
    EXPECT_EQ(items[2].op, Op::Point);
    for (std::size_t i = 3; i < items.size(); ++i) {
        EXPECT_EQ(items[i].op, Op::Line);
        EXPECT_EQ(items[i].colour, colours::cyan);
    }
    // The last time point lands on the right edge of the frame.
    EXPECT_DOUBLE_EQ(items.back().x2, 4682);
    EXPECT_TRUE(a.panel.lblerror.caption.empty());
    // What the area shows: the trace in cyan over the grey frame on blue.
    EXPECT_EQ(bench.lower.colourAt(2000, 700), colours::cyan);
    EXPECT_EQ(bench.lower.colourAt(2000, 751), colours::grey);
    EXPECT_EQ(bench.lower.colourAt(0, 300), colours::grey);
    EXPECT_EQ(bench.lower.colourAt(2000, 300), colours::blue);
}

// One row of the join rule: the drawable flags of the first five points and the operation each
// should become; points from 5 on stay drawable from flat.
struct BreakCase {
    std::vector<int> ok;        // plotok of points 0..4
    std::vector<Op> operations; // what points 0..4 become
};

class TraceRule : public TraceDrawing, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(TraceRule, LonePointsWhereTheTraceMayNotJoin) {
    flat(0, 500);
    const auto& c = GetParam();
    for (int i = 0; i < 5; ++i) a.plotok(i, 0) = static_cast<std::int16_t>(c.ok[i]);
    a.plottime(0);
    // Skips the zero line and the frame, so trace[i] is the operation for point i.
    const auto trace = traceOf(bench.lower, 2);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(trace[i].op, c.operations[i]) << i;
        // A lone point and a line both end at the point's x, so x2 matches plotx in either case.
        EXPECT_DOUBLE_EQ(trace[i].x2, a.plotx(static_cast<int>(i)));
    }
}

// A point becomes a line only when it and the point before are both drawable. In the second row,
// point 3 is drawable but point 2 is not, so 3 stands alone and only 4 joins.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceRule,
    ::testing::Values(
        BreakCase{{1, 1, 1, 1, 1}, {Op::Point, Op::Line, Op::Line, Op::Line, Op::Line}},
        BreakCase{{1, 1, 0, 1, 1}, {Op::Point, Op::Line, Op::Point, Op::Point, Op::Line}},
        BreakCase{{0, 1, 1, 0, 0}, {Op::Point, Op::Point, Op::Line, Op::Point, Op::Point}},
        BreakCase{{1, 0, 1, 0, 1}, {Op::Point, Op::Point, Op::Point, Op::Point, Op::Point}}));

// A height written into point 3, and the value plottime is expected to leave in ploty after
// drawing.
struct ClampCase {
    double y, stored;
};

class Clamping : public TraceDrawing, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(Clamping, StoresAndDrawsWithinTheSpan) {
    flat(0, 500);
    a.ploty(3, 0) = GetParam().y;
    a.plottime(0);
    // plottime writes the clamped height back into ploty, not only into the drawing.
    EXPECT_EQ(a.ploty(3, 0), GetParam().stored);
    const auto trace = traceOf(bench.lower, 2);
    EXPECT_EQ(trace[3].y2, GetParam().stored);
    EXPECT_EQ(trace[4].y1, GetParam().stored); // the next line starts there
    EXPECT_TRUE(a.panel.lblerror.caption.empty());
}

// Heights are limited to -65536 to 65536: 1e7 becomes 65536 and -65536.5 becomes -65536, while -20
// and 65536 itself pass unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, Clamping,
                         ::testing::Values(ClampCase{1e7, 65536}, ClampCase{-1e7, -65536},
                                           ClampCase{65536, 65536}, ClampCase{-20, -20},
                                           ClampCase{-65536.5, -65536}));

TEST_F(TraceDrawing, UndrawablePointReportsAndTheRestIsStillDrawn) {
    flat(0, 500);
    a.ploty(10, 0) = std::numeric_limits<double>::quiet_NaN();
    a.plottime(0);
    EXPECT_EQ(a.panel.lblerror.caption, "Error!! DRAW_sec");
    // The NaN point gives no operation, one fewer than the 2 + 256 of a clean draw, yet drawing
    // goes on and the last point still reaches the right edge.
    EXPECT_EQ(bench.lower.items().size(), 2u + 255u);
    EXPECT_DOUBLE_EQ(bench.lower.items().back().x2, 4682);
    // Nothing clears the message.
    flat(0, 500);
    a.plottime(0);
    EXPECT_EQ(a.panel.lblerror.caption, "Error!! DRAW_sec");

    // Screen 1 is filled through nline for plotfreq; its plotok flags are left untouched.
    for (int k = 0; k <= a.nline; ++k) a.ploty(k, 1) = 500;
    a.ploty(50, 1) = std::numeric_limits<double>::quiet_NaN();
    a.plotfreq(1);
    // The frequency drawer reports its own message, DRAW_Hz, distinct from DRAW_sec.
    EXPECT_EQ(a.panel.lblerror.caption, "Error!! DRAW_Hz");
}

struct AxisCase {
    std::int16_t xlog;
    int line;
    double x;
};

class FrequencyAxis : public TraceDrawing, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(FrequencyAxis, LinesLieWhereTheAxisPutsThem) {
    a.xlog = GetParam().xlog;
    a.ylog = false;
    for (int k = 0; k <= a.nline; ++k) {
        a.ploty(k, 0) = 800;
        a.plotok(k, 0) = 1;
    }
    // Empties the recorded items so the count below covers only what plotfreq draws.
    bench.lower.cls();
    a.plotfreq(0);
    const auto& items = bench.lower.items();
    // nline is 100 here, so the count is the frame plus 101 line operations.
    ASSERT_EQ(items.size(), 1u + 101u); // frame, line 0, lines 1..K
    EXPECT_EQ(items[0].op, Op::Box);
    EXPECT_EQ(items[1].op, Op::Point);
    EXPECT_NEAR(items[1 + static_cast<std::size_t>(GetParam().line)].x2, GetParam().x, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrequencyAxis,
                         ::testing::Values(AxisCase{0, 0, 0}, AxisCase{0, 100, 4682},
                                           AxisCase{0, 50, 2341}, AxisCase{1, 0, 0},
                                           AxisCase{1, 1, 10}, AxisCase{1, 100, 4682}));

struct OvallCase {
    bool ylog;
    double ovall;
    const char* text; // the readout; "kept" when it stays as it was
    const char* error;
};

// Names each case in the test output by its scale and value.
std::ostream& operator<<(std::ostream& os, const OvallCase& c) {
    return os << (c.ylog ? "log " : "lin ") << c.ovall;
}

class OverallReadout : public TraceDrawing, public ::testing::WithParamInterface<OvallCase> {};

// A failed overall value (not a finite number) is a drawing failure on either scale: it must
// not read as a number such as the -327670.0 dB that the logarithm's guard would give.
TEST_P(OverallReadout, ReadsInItsScale) {
    a.dispmode[1] = "SPEC";
    a.panel.lblm[1].caption = "MAG";
    a.panel.lbloctall[1].caption = "kept";
    a.ylog = GetParam().ylog;
    a.ovall = GetParam().ovall;
    for (int k = 0; k <= a.nline; ++k) a.ploty(k, 1) = 800;
    a.plotfreq(1);
    EXPECT_EQ(a.panel.lbloctall[1].caption, GetParam().text);
    EXPECT_EQ(a.panel.lblerror.caption, GetParam().error);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// On the log scale the readout is 10 * log10(ovall) with one decimal, so 0.001 gives -30.0dB and 1
// gives 0.0dB, while 0 reads Under. The linear scale shows 2500 as 2.5 k. A NaN or infinite value
// leaves the caption as it was and sets DRAW_Hz instead.
INSTANTIATE_TEST_SUITE_P(Cases, OverallReadout,
                         ::testing::Values(OvallCase{true, 0, "Ov.ALL= Under", ""},
                                           OvallCase{true, 0.001, "Ov.ALL=-30.0dB", ""},
                                           OvallCase{true, 1, "Ov.ALL=0.0dB", ""},
                                           OvallCase{false, 2500, "Ov.ALL=2.5 k", ""},
                                           OvallCase{false, 0, "Ov.ALL=0.0 ", ""},
                                           OvallCase{true, kNaN, "kept", "Error!! DRAW_Hz"},
                                           OvallCase{true, kInf, "kept", "Error!! DRAW_Hz"},
                                           OvallCase{false, kNaN, "kept", "Error!! DRAW_Hz"},
                                           OvallCase{false, kInf, "kept", "Error!! DRAW_Hz"}));

// A frequency screen other than SPEC with the MAG view, given as a display mode and a view
// caption.
struct BlankCase {
    const char* mode;
    const char* view;
};

std::ostream& operator<<(std::ostream& os, const BlankCase& c) {
    return os << c.mode << " " << c.view;
}

class OverallOnlyUnderSpecMag : public TraceDrawing,
                                public ::testing::WithParamInterface<BlankCase> {};

// Whatever an earlier SPEC MAG trace left in ovall, another frequency screen shows no overall.
TEST_P(OverallOnlyUnderSpecMag, OtherScreensBlankIt) {
    a.dispmode[1] = GetParam().mode;
    a.panel.lblm[1].caption = GetParam().view;
    a.panel.lbloctall[1].caption = "Ov.ALL=1.98";
    a.ovall = 1.98;
    for (int k = 0; k <= a.nline; ++k) a.ploty(k, 1) = 800;
    a.plotfreq(1);
    EXPECT_EQ(a.panel.lbloctall[1].caption, " ");
    // A failed overall value is none of these screens' business either.
    a.ovall = kNaN;
    a.plotfreq(1);
    EXPECT_EQ(a.panel.lbloctall[1].caption, " ");
    // Unlike under SPEC MAG, a NaN here raises no error.
    EXPECT_TRUE(a.panel.lblerror.caption.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OverallOnlyUnderSpecMag,
                         ::testing::Values(BlankCase{"SPEC", "PHASE"}, BlankCase{"SPEC", "REAL"},
                                           BlankCase{"SPEC", "IMAG"}, BlankCase{"XFER", "MAG"},
                                           BlankCase{"XFER", "PHASE"}, BlankCase{"CRSP", "MAG"},
                                           BlankCase{"CRSP", "REAL"}, BlankCase{"COH", "MAG"}));

TEST_F(TraceDrawing, OctaveBarsForHundredLinesAtATenthOfASecond) {
    a.panel.vstrange.setValue(4); // T = 0.1 s: df 10 Hz, fmax 1000 Hz
    ASSERT_DOUBLE_EQ(a.fmax, 1000);
    a.xlog = 1;
    a.octave = 1;
    a.ylog = true;
    a.dispmode[0] = "SPEC";
    a.panel.lblm[0].caption = "MAG";
    // Heights 1000 + k are all distinct, so each bar's top shows which line it was taken from.
    for (int k = 0; k <= a.nline; ++k) a.ploty(k, 0) = 1000 + k; // tells the lines apart
    a.ploty(1, 0) = 65536;
    a.ploty(71, 0) = 65536;
    a.ovall = 0;
    bench.lower.cls();
    a.plotfreq(0);

    std::vector<Item> bars;
    for (const auto& it : bench.lower.items())
        if (it.op == Op::FilledBox) bars.push_back(it);
    const int lines[] = {1, 2, 3, 5, 9, 18, 36, 71};
    // Centres 10 + 4672 * ln(100 * 1414 * 2^(n + 0.5) / 1000) / ln(100), n = -8 ... -1.
    const double centres[] = {-241, 463, 1166, 1869, 2572, 3275, 3979, 4682};
    // Eight bands with centres from about 7.8 Hz up to 1000 Hz; the lowest centre lands left of
    // the frame, at -241.
    ASSERT_EQ(bars.size(), 8u);
    for (std::size_t b = 0; b < 8; ++b) {
        EXPECT_DOUBLE_EQ(bars[b].x1, centres[b] - 250) << b;
        EXPECT_DOUBLE_EQ(bars[b].x2, centres[b] + 250) << b;
        // Every bar is 500 wide and runs from 1512, below the frame's bottom edge at 1502, up to
        // its line's level.
        EXPECT_DOUBLE_EQ(bars[b].y1, 1512) << b;
        EXPECT_DOUBLE_EQ(bars[b].y2, a.ploty(lines[b], 0)) << b;
        EXPECT_EQ(bars[b].colour, colours::cyan);
    }
    // The bars replace the trace: no line is drawn.
    for (const auto& it : bench.lower.items()) EXPECT_NE(it.op, Op::Line);
    // The 500 Hz bar rises from the bottom edge to the level of line 36; the one at the
    // hidden line 71 lies wholly below the area.
    EXPECT_EQ(bench.lower.colourAt(3979, 1200), colours::cyan);
    EXPECT_EQ(bench.lower.colourAt(3979, 900), colours::blue);
    EXPECT_EQ(bench.lower.colourAt(4600, 1400), colours::blue);
    // ovall is 0 on the log scale, so the readout shows Under.
    EXPECT_EQ(a.panel.lbloctall[0].caption, "Ov.ALL= Under");
}

TEST_F(TraceDrawing, OctaveBarsNeedEveryCondition) {
    a.panel.vstrange.setValue(4);
    a.xlog = 1;
    a.octave = 1;
    a.ylog = true;
    // Everything else matches the bar test, yet the PHASE view alone is enough to keep any filled
    // box from being drawn.
    a.panel.lblm[0].caption = "PHASE";
    for (int k = 0; k <= a.nline; ++k) a.ploty(k, 0) = 700;
    bench.lower.cls();
    a.plotfreq(0);
    for (const auto& it : bench.lower.items()) EXPECT_NE(it.op, Op::FilledBox);
}

} // namespace
} // namespace tavo::test
