#include "display/trace_envelope.h"

#include "support/analyzer_fixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace tavo::test {
namespace {

using Op = RecordingSurface::Op;

// ---- The reduction alone ---------------------------------------------------------------

struct In {
    double x, y;
    bool joins;
};
struct Kept {
    int index;
    bool joins;
    bool operator==(const Kept&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Kept& k) {
    return os << k.index << (k.joins ? "+" : "");
}

struct ReductionCase {
    const char* name;
    std::vector<In> points; // columns one unit wide
    std::vector<Kept> kept;
};
std::ostream& operator<<(std::ostream& os, const ReductionCase& c) {
    return os << c.name;
}

class Reduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, KeepsFirstExtremesAndLastOfEachColumnRun) {
    TraceEnvelope envelope(1.0);
    std::vector<Kept> kept;
    auto take = [&](std::span<const EnvelopePoint> points) {
        for (const auto& p : points) kept.push_back({p.index, p.joins});
    };
    const auto& points = GetParam().points;
    for (std::size_t i = 0; i < points.size(); ++i)
        take(envelope.add(static_cast<int>(i), points[i].x, points[i].y, points[i].joins));
    take(envelope.finish());
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_TRUE(envelope.finish().empty());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, Reduction,
    ::testing::Values(
        ReductionCase{
            "low before high",
            {{0.1, 3, false}, {0.2, 1, true}, {0.3, 5, true}, {0.4, 2, true}, {0.5, 4, true}},
            {{0, false}, {1, true}, {2, true}, {4, true}}},
        ReductionCase{"high before low",
                      {{0.1, 3, false}, {0.2, 5, true}, {0.3, 1, true}, {0.4, 2, true}},
                      {{0, false}, {1, true}, {2, true}, {3, true}}},
        ReductionCase{"extremes at the ends are kept once",
                      {{0.1, 1, false}, {0.2, 3, true}, {0.3, 2, true}, {0.4, 9, true}},
                      {{0, false}, {3, true}}},
        ReductionCase{"flat column",
                      {{0.1, 2, true}, {0.2, 2, true}, {0.3, 2, true}, {0.4, 2, true}},
                      {{0, true}, {3, true}}},
        ReductionCase{
            "a break inside a column starts a new run",
            {{0.1, 1, false}, {0.2, 9, true}, {0.3, 5, false}, {0.4, 7, true}, {0.5, 6, true}},
            {{0, false}, {1, true}, {2, false}, {3, true}, {4, true}}},
        ReductionCase{"a lone point stays alone",
                      {{0.1, 1, false}, {0.2, 9, true}, {0.3, 5, false}, {0.4, 7, false}},
                      {{0, false}, {1, true}, {2, false}, {3, false}}},
        ReductionCase{
            "the next column joins the last point of the one before",
            {{0.2, 0, false}, {0.8, 4, true}, {1.2, 2, true}, {1.5, 8, true}, {1.9, 3, true}},
            {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}}},
        ReductionCase{"sparse points are all kept",
                      {{0.5, 1, false}, {3.5, 2, true}, {7.5, 3, true}},
                      {{0, false}, {1, true}, {2, true}}},
        ReductionCase{
            "a point that is not a number stands by itself",
            {{0.1, 1, false}, {0.2, 5, true}, {0.3, kNaN, true}, {0.4, 2, true}, {0.5, 3, true}},
            {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}}}));

// ---- Long traces on the screens ------------------------------------------------------------

constexpr int kLongest = 65536;

// The picture of a trace drawn point by point by the trace rule, for comparison.
void drawEveryPoint(RecordingSurface& s, const Analyzer& a, int screen, int first, int last,
                    const std::function<double(int)>& x) {
    for (int i = first; i <= last; ++i) {
        const double y = a.ploty(i, screen);
        if (i > 0 && a.plotok(i - 1, screen) != 0 && a.plotok(i, screen) != 0)
            s.lineTo(x(i), y, s.foreColour());
        else
            s.pset(x(i), y, s.foreColour());
    }
}

class LongTrace : public AnalyzerTest {
  protected:
    void SetUp() override {
        a.setframelength(kLongest);
        ASSERT_EQ(a.npoint, kLongest);
        ASSERT_EQ(a.nline, 25600);
    }
    // A time trace of N points: a slow sine, so every column holds a short slope.
    void sineWave() {
        for (int i = 0; i <= a.lastpt; ++i) a.wave(i, 0) = 0.3 * std::sin(i * 6.283185307 / 9000);
    }
    // A spectrum at -100 dB with one line at 0 dB.
    void spikeSpectrum(int line) {
        for (int k = 0; k <= a.nline; ++k) a.pwrsp(k, 0) = 1e-10;
        a.pwrsp(line, 0) = 1;
        a.dispmode = {"SPEC", "TIME"};
        a.panel.lblm[0].caption = "MAG";
    }
    // Whether the area shows the trace colour anywhere in the pixel column of x between the
    // heights y1 and y2.
    bool traceAt(double x, double y1, double y2) {
        for (double y = y1; y <= y2; y += RecordingSurface::kDefaultPixelSize)
            if (bench.lower.colourAt(x, y) == colours::cyan) return true;
        return false;
    }
    std::size_t operations() const { return bench.lower.items().size(); }
};

struct GlitchCase {
    int at;
    double volts; // the one sample's value; the others lie on a flat line at 0
};
std::ostream& operator<<(std::ostream& os, const GlitchCase& c) {
    return os << c.at << " " << c.volts;
}

class OneSampleGlitch : public LongTrace, public ::testing::WithParamInterface<GlitchCase> {};

TEST_P(OneSampleGlitch, ReachesItsHeightOnTheScreen) {
    const auto c = GetParam();
    a.wave(c.at, 0) = c.volts;
    a.drawscreens();
    const double y = a.ploty(c.at, 0);
    const double x = a.plotx(c.at);
    // The stroke reaches the sample's height in its column...
    EXPECT_TRUE(traceAt(x, y - 1, y + 1)) << "y " << y;
    // ...and the operations are a few per column, not one per point.
    EXPECT_LT(operations(), 4u * static_cast<std::size_t>(bench.lower.pixelColumns()) + 10);
    // Far from the glitch the trace is the flat line.
    const double away = a.plotx((c.at + kLongest / 2) % kLongest);
    EXPECT_FALSE(traceAt(away, 0, a.ycentre[0] - 24));
    EXPECT_FALSE(traceAt(away, a.ycentre[0] + 24, 1490));
}

INSTANTIATE_TEST_SUITE_P(Cases, OneSampleGlitch,
                         ::testing::Values(GlitchCase{1, 0.9}, GlitchCase{12345, -0.8},
                                           GlitchCase{32768, 0.5}, GlitchCase{65533, -0.95}));

struct SpikeCase {
    std::int16_t xlog;
    int line;
};
std::ostream& operator<<(std::ostream& os, const SpikeCase& c) {
    return os << (c.xlog != 0 ? "log " : "lin ") << c.line;
}

class SingleLineSpike : public LongTrace, public ::testing::WithParamInterface<SpikeCase> {};

TEST_P(SingleLineSpike, ReachesTheTopOfTheScreen) {
    const auto c = GetParam();
    a.xlog = c.xlog;
    spikeSpectrum(c.line);
    a.drawscreens();
    ASSERT_DOUBLE_EQ(a.ploty(c.line, 0), 0);
    const double x = a.plotxl(c.xlog, c.line);
    EXPECT_TRUE(traceAt(x, 13, 13 + 12)) << "x " << x;
    EXPECT_LT(operations(), 4u * static_cast<std::size_t>(bench.lower.pixelColumns()) + 10);
    // Lines at -100 dB lie below the area on a scale from 0 to -60 dB: nothing else rises.
    const double away = a.plotxl(c.xlog, c.line > 12800 ? c.line - 6000 : c.line + 6000);
    EXPECT_FALSE(traceAt(away, 13, 1490));
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleLineSpike,
                         ::testing::Values(SpikeCase{0, 1}, SpikeCase{0, 9999}, SpikeCase{0, 25600},
                                           SpikeCase{1, 3}, SpikeCase{1, 12000},
                                           SpikeCase{1, 25599}));

// Breaks of the trace rule: points that may not be joined, alone or in runs.
struct BreakCase {
    const char* name;
    std::vector<int> broken;
};
std::ostream& operator<<(std::ostream& os, const BreakCase& c) {
    return os << c.name;
}

class EnvelopeBreaks : public LongTrace, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(EnvelopeBreaks, ShowWhatEveryPointWouldShowAndJoinNothingAcross) {
    sineWave();
    a.drawscreens();
    for (int i : GetParam().broken) {
        a.ploty(i, 0) = 200 + (i % 7) * 150;
        a.plotok(i, 0) = 0;
    }
    a.plottime(0);
    RecordingSurface every;
    every.setScaleSize(bench.lower.scaleWidth(), bench.lower.scaleHeight());
    every.line(0, a.ycentre[0], every.scaleWidth() - 10, a.ycentre[0], colours::grey);
    every.box(0, 0, every.scaleWidth() - 10, every.scaleHeight() - 10, colours::grey, false);
    drawEveryPoint(every, a, 0, 0, a.lastpt, [this](int i) { return a.plotx(i); });
    for (int col = 0; col < every.pixelColumns(); ++col)
        for (int row = 0; row < every.pixelRows(); ++row) {
            const double x = (col + 0.5) * RecordingSurface::kDefaultPixelSize;
            const double y = (row + 0.5) * RecordingSurface::kDefaultPixelSize;
            ASSERT_EQ(bench.lower.colourAt(x, y), every.colourAt(x, y)) << col << "," << row;
        }
    // A point that may not be joined is drawn by itself, and no line ends at it.
    for (int i : GetParam().broken) {
        const double x = a.plotx(i), y = a.ploty(i, 0);
        bool alone = false;
        for (const auto& item : bench.lower.items()) {
            if (item.op == Op::Point && item.x1 == x && item.y1 == y) alone = true;
            if (item.op == Op::Line && item.colour == colours::cyan) {
                EXPECT_FALSE(item.x1 == x && item.y1 == y) << i;
                EXPECT_FALSE(item.x2 == x && item.y2 == y) << i;
            }
        }
        EXPECT_TRUE(alone) << i;
    }
    EXPECT_TRUE(a.panel.lblerror.caption.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeBreaks,
    ::testing::Values(BreakCase{"none", {}}, BreakCase{"first", {0}}, BreakCase{"last", {65535}},
                      BreakCase{"lone", {100, 20000, 40001}},
                      BreakCase{"run", {30000, 30001, 30002, 30003, 30004, 30005}},
                      BreakCase{"every other", {500, 502, 504, 506, 508, 510, 512}}));

// The frames of the geometry cycle keep one operation per point, however few columns.
TEST_F(AnalyzerTest, FramesUpToTheTabledLengthAreDrawnPointByPoint) {
    a.setframelength(1024);
    bench.lower.setPixelSize(100); // 47 columns: more than four points a column
    a.drawscreens();
    EXPECT_EQ(bench.lower.items().size(), 2u + 1024u);
}

} // namespace
} // namespace tavo::test
