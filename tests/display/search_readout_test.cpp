#include "support/analyzer_fixture.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

using SearchCursor = AnalyzerTest;

// ---- The bars and the ON button ----------------------------------------------------------

struct FoldCase {
    int upPresses; // N button presses: 0 (N 256), 1 (512), 2 (1024)
    // Point set through hssearch.
    int pos;
    // Expected searchline. The rows fit pos mod (nline + 1): 150 mod 101 = 49 and 255 mod 101 = 53
    // at N 256, 511 mod 201 = 109 after one N step and 1023 mod 401 = 221 after two.
    int line;
};
// Names the case in gtest's output.
void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << "point " << c.pos << " after " << c.upPresses << " N steps";
}

class SearchFold : public AnalyzerTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(SearchFold, CursorPositionFoldsIntoTheLines) {
    const FoldCase c = GetParam();
    // The N steps come first because a new frame size puts the cursor back to zero.
    for (int i = 0; i < c.upPresses; ++i) a.cmdPup_click();
    a.panel.hssearch.setValue(c.pos);
    EXPECT_EQ(a.searchpos, c.pos);
    EXPECT_EQ(a.searchline, c.line);
    // vssearch holds the negated point, so lowering its value moves the cursor up.
    EXPECT_EQ(a.panel.vssearch.value(), -c.pos);
}

INSTANTIATE_TEST_SUITE_P(Positions, SearchFold,
                         ::testing::Values(FoldCase{0, 0, 0}, FoldCase{0, 100, 100},
                                           FoldCase{0, 101, 0}, FoldCase{0, 150, 49},
                                           FoldCase{0, 255, 53}, FoldCase{0, 202, 0},
                                           FoldCase{1, 511, 109}, FoldCase{2, 1023, 221}));

// Starts at 256 − 5 = 251. One up step of smallChange would pass the last point, so it stops at
// 255; the down step then gives 245.
TEST_F(SearchCursor, ArrowsMoveTheCursorTenPointsAndStopAtTheEnds) {
    a.panel.hssearch.setValue(a.npoint - 5);
    ScrollBar& arrows = a.panel.vssearch;
    arrows.setValue(arrows.value() - arrows.smallChange); // up arrow
    EXPECT_EQ(a.panel.hssearch.value(), 255);
    EXPECT_EQ(a.searchpos, 255);
    EXPECT_EQ(a.searchline, 53);
    arrows.setValue(arrows.value() + arrows.smallChange); // down arrow
    EXPECT_EQ(a.searchpos, 245);
    EXPECT_EQ(a.panel.hssearch.value(), 245);
    // From 0, a down step would go to −10, so the cursor stops at point 0.
    arrows.setValue(0);
    arrows.setValue(arrows.value() + arrows.smallChange);
    EXPECT_EQ(a.searchpos, 0);
}

// Besides resetting the cursor, the N step widens hssearch to 0..511 and vssearch to −511..0.
TEST_F(SearchCursor, NewFrameSizePutsTheCursorBackToZero) {
    a.panel.hssearch.setValue(150);
    a.cmdPup_click();
    EXPECT_EQ(a.searchpos, 0);
    EXPECT_EQ(a.searchline, 0);
    EXPECT_EQ(a.panel.hssearch.max(), 511);
    EXPECT_EQ(a.panel.vssearch.min(), -511);
    EXPECT_EQ(a.panel.vssearch.value(), 0);
}

// The ON button toggles the cursor lines and readouts of both screens together, along with the
// button's colour.
TEST_F(SearchCursor, OnButtonShowsAndHidesTheCursorAndReadouts) {
    auto allShown = [&](bool shown) {
        for (std::size_t s = 0; s < 2; ++s) {
            EXPECT_EQ(a.panel.linesx[s].visible, shown);
            EXPECT_EQ(a.panel.linesy[s].visible, shown);
            EXPECT_EQ(a.panel.lblsearch[s].visible, shown);
        }
    };
    allShown(false);
    EXPECT_EQ(a.panel.cmdseaon.back, colours::toggleOff);
    // A known sample and unit at point 0 make the readout written on switching on predictable.
    a.wave(0, 0) = 0.5;
    a.panel.lbldim[0].caption = "V";
    a.cmdseaon_click();
    EXPECT_EQ(a.searchon, "ON");
    EXPECT_EQ(a.panel.cmdseaon.back, colours::toggleOn);
    allShown(true);
    // Switching on writes the readout at once.
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=0.0 sec            Y=0.50 V");
    // The sample is changed while the cursor is on, so an unchanged caption after switching off
    // shows that switching off does not rewrite it.
    a.wave(0, 0) = 0.25;
    a.cmdseaon_click();
    EXPECT_EQ(a.searchon, "OFF");
    EXPECT_EQ(a.panel.cmdseaon.back, colours::toggleOff);
    allShown(false);
    // Switching off only hides.
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=0.0 sec            Y=0.50 V");
}

// ---- Readout formats ----------------------------------------------------------------------

// Cursor at point 150, line 49, with N = 256, K = 100, dt = 1/256 s, df = 1 Hz.
class Readout : public AnalyzerTest {
  protected:
    static constexpr int kPos = 150;
    static constexpr int kLine = 49;

    // The presets give the worked readouts. TIME: 150 / 256 = 0.59 s. CORR ChA: 2 / 4 = 0.50 at a
    // lag of 22 / 256 = 85.9 ms; CORR cross: −3 / pwrsum 4 = −0.75. SPEC: 10·log10(0.01) = −20 dB,
    // and the octave band 10·log10(0.5) = −3.01 dB. CRSP: |0.03 − 0.04j| = 0.05, which gives −13.0
    // dB. XFER: (0.03 − 0.04j) / 0.01 = 3 − 4j, with magnitude 5 and 20·log10 5 = 14.0 dB. COH:
    // 0.0025 / (0.01 × 4) = 62.5m.
    void SetUp() override {
        a.wave(kPos, 0) = 0.25;
        a.wave(kPos, 1) = -1.5;
        a.corrbuf(128, 0) = 4;
        a.corrbuf(kPos, 0) = 2;
        a.corrbuf(kPos, 2) = -3;
        a.pwrsum = 4;
        a.pwrsp(kLine, 0) = 0.01;
        a.pwrsp(kLine, 1) = 4;
        a.linebuf(kLine, 0) = 0.5;
        a.specre(kLine, 0) = 0.3;
        a.specim(kLine, 0) = -0.4;
        a.crsre(kLine) = 0.03;
        a.crsim(kLine) = -0.04;
        // Distinct plot values show which point the cursor lines use: 111 for the point, 222 for
        // the line, 333 for Nyquist's x and 444 for the log x position.
        a.ploty(kPos, 0) = 111;
        a.ploty(kLine, 0) = 222;
        a.ploty2(kLine, 0) = 333;
        a.plotxl(1, kLine) = 444;
    }
    // Sets screen 0's mode, channel, view and unit directly, without the button logic, so that
    // only the readout's format is tested.
    void show(const char* mode, int ch, const char* view, const char* unit) {
        a.dispmode[0] = mode;
        a.dispch[0] = static_cast<std::int16_t>(ch);
        a.panel.lblm[0].caption = view;
        a.panel.lbldim[0].caption = unit;
    }
    // Moves the cursor there through its bar, which ends in the readout.
    void moveCursor(int pos = kPos) { a.panel.hssearch.setValue(pos); }
};

// ylog, octave and xlog are copied onto the analyzer before the cursor moves.
struct FormatCase {
    const char* name;
    const char* mode;
    int ch;
    const char* view;
    bool ylog;
    int octave;
    int xlog;
    const char* unit;
    const char* caption;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadoutFormat : public Readout, public ::testing::WithParamInterface<FormatCase> {};

// The SPEC rows read IMAG as 0.40 and PHASE as +53.1° from specim −0.4, whereas the CRSP and XFER
// phases read −53.1°.
TEST_P(ReadoutFormat, CaptionAndCursorLines) {
    const FormatCase c = GetParam();
    show(c.mode, c.ch, c.view, c.unit);
    a.ylog = c.ylog;
    a.octave = static_cast<std::int16_t>(c.octave);
    a.xlog = static_cast<std::int16_t>(c.xlog);
    moveCursor();
    EXPECT_EQ(a.panel.lblsearch[0].caption, c.caption);
    const std::string mode = c.mode;
    double x = 0;
    double y = 0;
    // TIME and CORR cross at the point, Nyquist at its stored pair for the line, and every other
    // mode at the line's x for the current xlog.
    if (mode == "TIME" || mode == "CORR") {
        x = a.plotx(kPos);
        y = 111;
    } else if (mode == "nyq") {
        x = 333;
        y = 222;
    } else {
        x = a.plotxl(c.xlog, kLine);
        y = 222;
    }
    // across is the vertical line, so both of its x ends sit at the cursor's x; down is the
    // horizontal one.
    const Line& across = a.panel.linesx[0];
    const Line& down = a.panel.linesy[0];
    EXPECT_EQ(across.x1, x);
    EXPECT_EQ(across.x2, x);
    EXPECT_EQ(down.y1, y);
    EXPECT_EQ(down.y2, y);
    EXPECT_EQ(across.y2, 4000); // only the x ends move
    EXPECT_EQ(down.x2, 4680);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Modes, ReadoutFormat,
    ::testing::Values(
        FormatCase{"TimeChA", "TIME", 0, "MAG", true, 0, 0, "V", "X=0.59 sec            Y=0.25 V"},
        FormatCase{"TimeChB", "TIME", 1, "REAL", true, 0, 0, "U", "X=0.59 sec            Y=-1.50 U"},
        FormatCase{"CorrChA", "CORR", 0, "MAG", true, 0, 0, "", "X=85.9msec            Y=0.50 "},
        FormatCase{"CorrCross", "CORR", 2, "MAG", true, 0, 0, "", "X=85.9msec            Y=-0.75 "},
        FormatCase{"SpecMagLog", "SPEC", 0, "MAG", true, 0, 0, "dBV", "X=49.0 Hz            Y=-20.0 dBV"},
        FormatCase{"SpecMagLinear", "SPEC", 0, "MAG", false, 0, 0, "V^2", "X=49.0 Hz            Y=10.0mV^2"},
        FormatCase{"SpecMagOctave", "SPEC", 0, "MAG", true, 1, 1, "dBV", "X=49.0 Hz            Y=-3.01 dBV"},
        // The octave display groups lines only on the dB scale; linearly each line reads its own power.
        FormatCase{"SpecMagOctaveLinear", "SPEC", 0, "MAG", false, 1, 1, "V^2", "X=49.0 Hz            Y=10.0mV^2"},
        FormatCase{"SpecPhase", "SPEC", 0, "PHASE", true, 0, 0, "deg", "X=49.0 Hz            Y=53.1 deg"},
        FormatCase{"SpecReal", "SPEC", 0, "REAL", true, 0, 1, "V", "X=49.0 Hz            Y=0.30 V"},
        FormatCase{"SpecImag", "SPEC", 0, "IMAG", true, 0, 0, "V", "X=49.0 Hz            Y=0.40 V"},
        FormatCase{"CrspMagLog", "CRSP", 2, "MAG", true, 0, 0, "dBV", "X=49.0 Hz            Y=-13.0 dBV"},
        FormatCase{"CrspMagLinear", "CRSP", 2, "MAG", false, 0, 0, "V^2", "X=49.0 Hz            Y=50.0mV^2"},
        FormatCase{"CrspPhase", "CRSP", 2, "PHASE", true, 0, 0, "deg", "X=49.0 Hz            Y=-53.1 deg"},
        FormatCase{"CrspReal", "CRSP", 2, "REAL", true, 0, 0, "V^2", "X=49.0 Hz            Y=30.0mV^2"},
        FormatCase{"CrspImag", "CRSP", 2, "IMAG", true, 0, 0, "V^2", "X=49.0 Hz            Y=-40.0mV^2"},
        FormatCase{"XferMagLog", "XFER", 2, "MAG", true, 0, 0, "dB", "X=49.0 Hz            Y=14.0 dB"},
        FormatCase{"XferMagLinear", "XFER", 2, "MAG", false, 0, 0, "", "X=49.0 Hz            Y=5.00 "},
        FormatCase{"XferPhase", "XFER", 2, "PHASE", true, 0, 0, "deg", "X=49.0 Hz            Y=-53.1 deg"},
        FormatCase{"XferReal", "XFER", 2, "REAL", true, 0, 0, "", "X=49.0 Hz            Y=3.00 "},
        FormatCase{"XferImag", "XFER", 2, "IMAG", true, 0, 0, "", "X=49.0 Hz            Y=-4.00 "},
        FormatCase{"Coherence", "COH", 2, "MAG", true, 0, 0, "", "X=49.0 Hz            Y=62.5m"},
        FormatCase{"Nyquist", "nyq", 2, "MAG", true, 0, 0, "", "49.0 Hz  REAL:3.00E+00  IMAG:-4.00E+00"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Readout, TimeAtTheFrameCentre) {
    // The frame centre is point 128, which reads 128 / 256 = 0.50 s.
    show("TIME", 0, "MAG", "V");
    a.wave(128, 0) = -0.3;
    moveCursor(128);
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=0.50 sec            Y=-0.30 V");
}

TEST_F(Readout, CorrelationReadsNegativeLagsLeftOfTheCentre) {
    show("CORR", 0, "MAG", "");
    a.corrbuf(0, 0) = -1;
    // The cursor moves away first, so that moving to 0 changes the bar from its starting value of
    // 0.
    moveCursor(1);
    moveCursor(0);
    // Lags count from point 128: (0 − 128) / 256 = −0.50 s, and −1 / 4 = −0.25.
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=-0.50 sec            Y=-0.25 ");
    moveCursor(128);
    // At zero lag the value is 4 / 4 = 1.00.
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=0.0 sec            Y=1.00 ");
}

// paa and pbb are the ChA and ChB powers and re and im the cross spectrum, all at kLine.
struct ErrorCase {
    const char* name;
    const char* mode;
    int ch;
    const char* view;
    bool ylog;
    double paa, pbb, re, im;
    const char* unit;
    const char* caption;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadoutError : public Readout, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReadoutError, FailedValueReadsItsErrorText) {
    const ErrorCase c = GetParam();
    show(c.mode, c.ch, c.view, c.unit);
    a.ylog = c.ylog;
    a.pwrsp(kLine, 0) = c.paa;
    a.pwrsp(kLine, 1) = c.pbb;
    a.crsre(kLine) = c.re;
    a.crsim(kLine) = c.im;
    moveCursor();
    EXPECT_EQ(a.panel.lblsearch[0].caption, c.caption);
    // The cursor lines still go to the stored point.
    EXPECT_EQ(a.panel.linesy[0].y1, 222);
}

// The rows map a zero divisor to Err_DivisionByZero, a NaN to Err_Illegal function call and an
// infinity or overflow to Err_Over flow. For example, 1e300 / 1e−300 and 1e200 × 1e200 both
// overflow.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// XferMagLogZeroReadsTheGuard: the logarithm's guard is −32767, and 20 × −32767 = −655340, which
// is written as −655.3 kdB.
constexpr double kInf = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Failures, ReadoutError,
    ::testing::Values(
        ErrorCase{"XferMagLogNoPower", "XFER", 2, "MAG", true, 0, 1, 0, 0, "dB", "X=49.0 Hz            Y=Err_DivisionByZero  dB"},
        ErrorCase{"XferMagLinearNoPower", "XFER", 2, "MAG", false, 0, 1, 0, 0, "", "X=49.0 Hz            Y=Err_DivisionByZero  "},
        ErrorCase{"XferRealNoPower", "XFER", 2, "REAL", true, 0, 1, 0, 0, "", "X=49.0 Hz            Y=Err_DivisionByZero  "},
        ErrorCase{"XferImagNoPower", "XFER", 2, "IMAG", true, 0, 1, 0, 0, "", "X=49.0 Hz            Y=Err_DivisionByZero  "},
        ErrorCase{"XferRealNonZeroDividend", "XFER", 2, "REAL", true, 0, 1, 2, 0, "", "X=49.0 Hz            Y=Err_DivisionByZero  "},
        ErrorCase{"XferPhaseNoPowerReadsZero", "XFER", 2, "PHASE", true, 0, 1, 0, 0, "deg", "X=49.0 Hz            Y=0.0 deg"},
        // The phase divides by nothing: ChA's power does not matter, the cross spectrum does.
        ErrorCase{"XferPhaseInfinitePower", "XFER", 2, "PHASE", true, kInf, 1, 0.03, -0.04, "deg", "X=49.0 Hz            Y=-53.1 deg"},
        ErrorCase{"XferPhaseUndefinedPower", "XFER", 2, "PHASE", true, kNaN, 1, 0.03, -0.04, "deg", "X=49.0 Hz            Y=-53.1 deg"},
        ErrorCase{"XferPhaseUndefinedCross", "XFER", 2, "PHASE", true, 1, 1, kNaN, -0.04, "deg", "X=49.0 Hz            Y=Err_Illegal function call  deg"},
        ErrorCase{"XferPhaseInfiniteCross", "XFER", 2, "PHASE", true, 1, 1, 0.03, kInf, "deg", "X=49.0 Hz            Y=Err_Over flow  deg"},
        ErrorCase{"CrspPhaseUndefined", "CRSP", 2, "PHASE", true, 1, 1, 0.03, kNaN, "deg", "X=49.0 Hz            Y=Err_Illegal function call  deg"},
        // A failed value on a dB scale reads its error, not the -32767 of the logarithm's guard.
        ErrorCase{"SpecMagLogUndefined", "SPEC", 0, "MAG", true, kNaN, 1, 0, 0, "dBV", "X=49.0 Hz            Y=Err_Illegal function call  dBV"},
        ErrorCase{"SpecMagLogInfinite", "SPEC", 0, "MAG", true, kInf, 1, 0, 0, "dBV", "X=49.0 Hz            Y=Err_Over flow  dBV"},
        ErrorCase{"SpecMagLogNegativeInfinite", "SPEC", 0, "MAG", true, -kInf, 1, 0, 0, "dBV", "X=49.0 Hz            Y=Err_Over flow  dBV"},
        ErrorCase{"SpecMagLinearUndefined", "SPEC", 0, "MAG", false, kNaN, 1, 0, 0, "V^2", "X=49.0 Hz            Y=Err_Illegal function call  V^2"},
        ErrorCase{"CrspMagLogUndefined", "CRSP", 2, "MAG", true, 1, 1, kNaN, 0, "dBV", "X=49.0 Hz            Y=Err_Illegal function call  dBV"},
        ErrorCase{"CrspMagLogInfinite", "CRSP", 2, "MAG", true, 1, 1, kInf, 0, "dBV", "X=49.0 Hz            Y=Err_Over flow  dBV"},
        ErrorCase{"XferMagLogUndefined", "XFER", 2, "MAG", true, 1, 1, kNaN, 0, "dB", "X=49.0 Hz            Y=Err_Illegal function call  dB"},
        ErrorCase{"XferMagLogUndefinedPower", "XFER", 2, "MAG", true, kNaN, 1, 1, 0, "dB", "X=49.0 Hz            Y=Err_Illegal function call  dB"},
        ErrorCase{"XferMagLogOverflow", "XFER", 2, "MAG", true, 1e-300, 1, 1e300, 0, "dB", "X=49.0 Hz            Y=Err_Over flow  dB"},
        ErrorCase{"XferMagLogZeroReadsTheGuard", "XFER", 2, "MAG", true, 1, 1, 0, 0, "dB", "X=49.0 Hz            Y=-655.3 kdB"},
        ErrorCase{"XferRealOverflow", "XFER", 2, "REAL", true, 1e-300, 1, 1e300, 0, "", "X=49.0 Hz            Y=Err_Over flow  "},
        ErrorCase{"XferRealUndefined", "XFER", 2, "REAL", true, 1, 1, kNaN, 0, "", "X=49.0 Hz            Y=Err_Illegal function call  "},
        ErrorCase{"CoherenceNoPower", "COH", 2, "MAG", true, 1, 0, 0, 0, "", "X=49.0 Hz            Y=Err_DivisionByZero  "},
        ErrorCase{"CoherenceDivisorOverflow", "COH", 2, "MAG", true, 1e200, 1e200, 1, 0, "", "X=49.0 Hz            Y=Err_Over flow  "},
        ErrorCase{"NyquistNoPower", "nyq", 2, "MAG", true, 0, 1, 0, 0, "", "49.0 Hz  REAL:Err_DivisionByZero  IMAG:Err_DivisionByZero"},
        ErrorCase{"NyquistOverflow", "nyq", 2, "MAG", true, 1e-300, 1, 1e300, 0, "", "49.0 Hz  REAL:Err_Over flow  IMAG:0.00E+00"},
        ErrorCase{"NyquistUndefined", "nyq", 2, "MAG", true, 1, 1, 1, kNaN, "", "49.0 Hz  REAL:1.00E+00  IMAG:Err_Illegal function call"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The octave display's band total, when it reads as an undefined value, is an error too.
TEST_F(Readout, UndefinedBandTotalReadsItsError) {
    // With xlog and octave set directly, the readout uses the band total in linebuf rather than
    // the line's power.
    show("SPEC", 0, "MAG", "dBV");
    a.xlog = 1;
    a.octave = 1;
    a.linebuf(kLine, 0) = kNaN;
    moveCursor();
    EXPECT_EQ(a.panel.lblsearch[0].caption,
              "X=49.0 Hz            Y=Err_Illegal function call  dBV");
}

// Octave display on, YLOG switched off: the screen shows each line again, and so does the
// readout, instead of the band total the screen no longer shows.
TEST_F(Readout, OctaveDisplayWithYlogOffReadsTheLine) {
    a.panel.vstrange.setValue(4); // T = 0.1 s: line 49 (490 Hz) lies in the band 354..707 Hz
    a.dispmode[0] = "SPEC";
    a.dispch[0] = 0;
    a.panel.lblm[0].caption = "MAG";
    a.actscreen = 0;
    // Every line holds 1 mW, so a band total is the band's line count times 1 mW.
    for (int k = 0; k <= a.nline; ++k) a.pwrsp(k, 0) = 0.001;
    a.cmdxlog_click();
    // The octave display is switched on through its button, which also draws the bands the readout
    // is compared against.
    a.cmdoct_click(); // draws the bands
    ASSERT_EQ(a.octave, 1);
    moveCursor();
    // 36 .. 70: 35 lines of 1 mW make -14.56 dB.
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=490.0 Hz            Y=-14.6 dBV");
    a.cmdylog_click();
    ASSERT_FALSE(a.ylog);
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=490.0 Hz            Y=1.0mV^2");
}

// A tiny unit makes huge samples; the readout writes them in the exponent form, not in
// hundreds of digits.
TEST_F(Readout, HugeValueReadsInTheExponentForm) {
    // Queues the answer to the UNIT button's prompt.
    host.inputs.push_back(std::string("1e-160"));
    a.cmd_UNIT_click();
    ASSERT_EQ(a.unitval, 1e-160);
    a.cmdgs_click(0);
    a.cmdgsh_click(0); // step: every sample is +1 or -1 unit
    // One timer tick fills the frame with samples.
    a.timsmp_timer();
    moveCursor(0);
    const std::string& caption = a.panel.lblsearch[0].caption;
    // The sign follows the stored sample, so the check holds for either step level.
    EXPECT_EQ(caption.substr(caption.find("Y=")),
              "Y=" + std::string(a.wave(0, 0) < 0 ? "-" : "") + "1.00E+154 MU");
    // The whole caption stays short, so the value is not written out in full digits.
    EXPECT_LT(caption.size(), 50u);
}

// Screen 0, CORR ChA, divides by the zero-lag value corrbuf(128, 0), and screen 1, CORR cross,
// divides by pwrsum; both are zero here.
TEST_F(Readout, SilentCorrelationsReadDivisionByZero) {
    a.corrbuf(128, 0) = 0;
    a.pwrsum = 0;
    show("CORR", 0, "MAG", "");
    a.dispmode[1] = "CORR";
    a.dispch[1] = 2;
    a.panel.lbldim[1].caption = "";
    moveCursor();
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=85.9msec            Y=Err_DivisionByZero  ");
    EXPECT_EQ(a.panel.lblsearch[1].caption, "X=85.9msec            Y=Err_DivisionByZero  ");
}

TEST_F(Readout, NyquistCursorCrossesAtThePlottedPoint) {
    show("nyq", 2, "MAG", "");
    // nyquistplot replaces the presets with computed points, so the cursor must cross at those.
    a.nyquistplot(0);
    moveCursor();
    EXPECT_EQ(a.panel.linesx[0].x1, a.ploty2(kLine, 0));
    EXPECT_EQ(a.panel.linesy[0].y1, a.ploty(kLine, 0));
    // The real part 3 puts the point three ycentre / vrange[2] units right of xcentre.
    EXPECT_DOUBLE_EQ(a.ploty2(kLine, 0), a.xcentre + a.ycentre[0] / a.vrange[2] * 3);
    EXPECT_EQ(a.nyqreadout(), "REAL:3.00E+00  IMAG:-4.00E+00");
}

// A hidden upper screen's caption and cursor line are not written.
TEST_F(Readout, HiddenUpperScreenKeepsItsReadout) {
    show("TIME", 0, "MAG", "V");
    a.panel.picback[1].visible = false;
    a.panel.lblsearch[1].caption = "kept";
    a.panel.linesx[1].x1 = 7;
    moveCursor();
    EXPECT_EQ(a.panel.lblsearch[0].caption, "X=0.59 sec            Y=0.25 V");
    EXPECT_EQ(a.panel.lblsearch[1].caption, "kept");
    EXPECT_EQ(a.panel.linesx[1].x1, 7);
    // Shown again, the upper screen (TIME ChB) is read as well.
    a.panel.picback[1].visible = true;
    a.panel.lbldim[1].caption = "V";
    // Once the screen is shown again, a direct searchreadout call also reads the upper screen:
    // ChB's −1.5 at point 150.
    a.searchreadout();
    EXPECT_EQ(a.panel.lblsearch[1].caption, "X=0.59 sec            Y=-1.50 V");
}

TEST_F(Readout, ScreenThatCannotShowItsModeIsLeftAlone) {
    // SPEC on channel 2 is not a combination the readout handles, so the caption is left as it
    // was.
    show("SPEC", 2, "MAG", "V");
    a.panel.lblsearch[0].caption = "kept";
    moveCursor();
    EXPECT_EQ(a.panel.lblsearch[0].caption, "kept");
}

// Coherence of one unaveraged frame: the spectra of two random frames, from the definitions.
TEST_F(Readout, CoherenceOfOneFrameReadsOne) {
    // A fixed seed makes the frames the same on every run.
    std::mt19937 rng(4242u);
    std::normal_distribution<double> noise;
    std::vector<double> x(256), y(256);
    for (std::size_t n = 0; n < 256; ++n) {
        x[n] = noise(rng);
        y[n] = 0.5 * x[n] + noise(rng);
    }
    for (int k = 0; k <= a.nline; ++k) {
        std::complex<double> sx, sy;
        for (int n = 0; n < 256; ++n) {
            // One frame's spectra are taken straight from the DFT definition.
            const auto w = std::polar(1.0, 2 * std::numbers::pi * k * n / 256);
            sx += x[static_cast<std::size_t>(n)] * w;
            sy += y[static_cast<std::size_t>(n)] * w;
        }
        // One-sided scaling: 1/256 at DC and 2/256 on every other line.
        const double c = (k == 0 ? 1.0 : 2.0) / 256;
        sx *= c;
        sy *= c;
        // With one frame, |sx·conj(sy)|² equals |sx|²·|sy|², so the coherence is exactly 1 on
        // every line, whatever the noise.
        a.pwrsp(k, 0) = std::norm(sx);
        a.pwrsp(k, 1) = std::norm(sy);
        a.crsre(k) = (sx * std::conj(sy)).real();
        a.crsim(k) = (sx * std::conj(sy)).imag();
    }
    show("COH", 2, "MAG", "");
    for (const int pos : {1, 37, 100, 150, 255, 0}) {
        moveCursor(pos);
        EXPECT_EQ(a.panel.lblsearch[0].caption.substr(a.panel.lblsearch[0].caption.find("Y=")),
                  "Y=1.00 ")
            << "point " << pos;
    }
}

} // namespace
} // namespace tavo::test
