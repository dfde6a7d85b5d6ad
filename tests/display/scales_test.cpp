/*
 * Tests an analyzer's display scaling: SI-prefixed number text, phase in degrees, a guarded log10,
 * and how the voltage bars, time bar, log buttons and gain buttons update the analyzer's derived
 * state. Parameterised suites feed tables of inputs and expected outputs to the free functions.
 * Fixture tests move panel controls with setValue or click handlers on `a`, then read back ranges,
 * dB limits, captions and colours. Each refused action is counted through host.beeps.
 */
#include "support/analyzer_fixture.h"

#include <cmath>
#include <ostream>

namespace tavo::test {
namespace {

struct SiCase {
    double x;
    const char* text;
};
// Names a failing case by its input alone, since the expected text shows in the failure message
// anyway.
void PrintTo(const SiCase& c, std::ostream* os) {
    *os << c.x;
}

class FmtSi : public ::testing::TestWithParam<SiCase> {};
// The match is exact, so digit count and the trailing prefix or space both matter: 5 gives "5.00 "
// but 256 gives "256.0 ".
TEST_P(FmtSi, PicksThePrefix) {
    EXPECT_EQ(fmtsi(GetParam().x), GetParam().text);
}
// 0.0005 falls below the milli range and switches to exponent form, while 0.001 still reads
// "1.0m".
INSTANTIATE_TEST_SUITE_P(
    Values, FmtSi,
    ::testing::Values(SiCase{25600, "25.6 k"}, SiCase{256, "256.0 "}, SiCase{5, "5.00 "},
                      SiCase{0.05, "50.0m"}, SiCase{0.0005, "5.00E-04"}, SiCase{-0.5, "-0.50 "},
                      SiCase{0, "0.0 "}, SiCase{2500000, "2.5 M"}, SiCase{1000, "1.0 k"},
                      SiCase{0.1, "0.10 "}, SiCase{0.001, "1.0m"}, SiCase{-1e-9, "-1.00E-09"},
                      // Beyond 1E+15 M the mantissa takes the exponent form.
                      SiCase{1e21, "1000000000000000.0 M"}, SiCase{1e300, "1.00E+294 M"},
                      SiCase{-1e160, "-1.00E+154 M"}));

// Expected degrees lie in (-180, 180], so (-1, 0) gives 180, and the origin gives 0.
struct PhaseCase {
    double re, im, deg;
};
void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.re << ", " << c.im;
}
class PhaseDeg : public ::testing::TestWithParam<PhaseCase> {};
TEST_P(PhaseDeg, Quadrants) {
    EXPECT_NEAR(phasedeg(GetParam().re, GetParam().im), GetParam().deg, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Values, PhaseDeg,
                         ::testing::Values(PhaseCase{1, 1, 45}, PhaseCase{-1, 1, 135},
                                           PhaseCase{-1, -1, -135}, PhaseCase{-1, 0, 180},
                                           PhaseCase{0, 2, 90}, PhaseCase{0, -2, -90},
                                           PhaseCase{0, 0, 0}, PhaseCase{1, -1, -45}));

// Zero and negative inputs both return the same -32767 value instead of failing.
TEST(SafeLog10, GuardsZeroAndNegative) {
    EXPECT_DOUBLE_EQ(safelog10(1000), 3);
    EXPECT_EQ(safelog10(0), -32767);
    EXPECT_EQ(safelog10(-5), -32767);
}

using Scales = AnalyzerTest;

// ChB position 10 gives 2 V. Entries 2 and 3 are derived from both channels, and each dbtop/dbbot
// pair shown spans 60 dB (36 to -24, 6 to -54).
TEST_F(Scales, RangesDeriveTheCrossScales) {
    a.panel.vsvrange[1].setValue(10); // ChB 2 V
    EXPECT_DOUBLE_EQ(a.vrange[1], 2);
    EXPECT_DOUBLE_EQ(a.vrange[2], 200);
    EXPECT_EQ(a.dbtop[2], 36);
    EXPECT_EQ(a.dbbot[2], -24);
    EXPECT_DOUBLE_EQ(a.vrange[3], 2);
    EXPECT_EQ(a.dbtop[3], 3);
    EXPECT_EQ(a.dbtop[1], 6);
    EXPECT_EQ(a.dbbot[1], -54);
    EXPECT_EQ(a.panel.lblrange.caption, "ChA:1V  ChB:2V   Sampling:256.0 Hz");
}

// The positions run through a 1-2-5 sequence from 1 mV to 2000 V, and the tops rise by 6, 8, 6 dB
// per decade step, with 1 V at 0.
TEST_F(Scales, EveryVoltagePositionGivesItsRangeAndTop) {
    const double ranges[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,  1,
                             2,     5,     10,    20,   50,   100,  200, 500, 1000, 2000};
    const int tops[] = {-60, -54, -46, -40, -34, -26, -20, -14, -6, 0,
                        6,   14,  20,  26,  34,  40,  46,  54,  60, 66};
    a.unitval = 0.5; // lets the bar reach the top of its scale
    for (int pos = 0; pos <= 19; ++pos) {
        a.panel.vsvrange[0].setValue(pos);
        EXPECT_DOUBLE_EQ(a.vrange[0], ranges[pos]) << pos;
        EXPECT_EQ(a.dbtop[0], tops[pos]) << pos;
    }
    // No beep across all 20 positions means none was refused at this unit value.
    EXPECT_EQ(host.beeps, 0);
}

struct RefusalCase {
    double unit;
    int moveTo;
    int snapsTo;
    double range;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << "unit " << c.unit << ", bar moved to " << c.moveTo;
}

class VoltageRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A fresh Bench per case starts the beep count at zero, so exactly one refusal is expected.
TEST_P(VoltageRefusal, SnapsBackWithOneBeep) {
    Bench b;
    b.a.unitval = GetParam().unit;
    b.a.panel.vsvrange[0].setValue(GetParam().moveTo);
    EXPECT_EQ(b.a.panel.vsvrange[0].value(), GetParam().snapsTo);
    EXPECT_DOUBLE_EQ(b.a.vrange[0], GetParam().range);
    EXPECT_EQ(b.host.beeps, 1);
}

// At unit 1, positions above 15 (100 V) snap back to 15. At unit 0.5 the ceiling is 19 (2000 V).
// Position -1 snaps to 0 (1 mV) either way.
INSTANTIATE_TEST_SUITE_P(Cases, VoltageRefusal,
                         ::testing::Values(RefusalCase{1, 16, 15, 100}, RefusalCase{1, 20, 15, 100},
                                           RefusalCase{0.5, 20, 19, 2000},
                                           RefusalCase{1, -1, 0, 0.001},
                                           RefusalCase{0.5, -1, 0, 0.001}));

// Position 16 is refused at unit 1 (see the cases above) but accepted here.
TEST_F(Scales, HalfUnitAllowsTwoHundred) {
    a.unitval = 0.5;
    a.panel.vsvrange[0].setValue(16);
    EXPECT_DOUBLE_EQ(a.vrange[0], 200);
    EXPECT_EQ(host.beeps, 0);
}

// dt is the frame time split over 256 samples, so 1 s gives 1/256 s; each end overshoot snaps back
// and beeps once.
TEST_F(Scales, TimeBarSetsTheFrameAndRefusesItsEnds) {
    const double times[] = {0.01, 0.02, 0.04, 0.08, 0.1, 0.2, 0.4, 0.8, 1,  2,
                            4,    8,    10,   20,   40,  80,  100, 200, 400};
    for (int pos = 0; pos <= 18; ++pos) {
        a.panel.vstrange.setValue(pos);
        EXPECT_DOUBLE_EQ(a.rectime, times[pos]);
        EXPECT_DOUBLE_EQ(a.dt, times[pos] / 256);
    }
    a.panel.vstrange.setValue(19);
    EXPECT_EQ(a.panel.vstrange.value(), 18);
    EXPECT_EQ(host.beeps, 1);
    a.panel.vstrange.setValue(-1);
    EXPECT_EQ(a.panel.vstrange.value(), 0);
    EXPECT_DOUBLE_EQ(a.rectime, 0.01);
    EXPECT_EQ(host.beeps, 2);
}

// A 0.01 s frame of 1024 samples samples at 102400 Hz, which the caption shows as 102.4 kHz.
TEST_F(Scales, SamplingReadsInKiloHertzForShortFrames) {
    a.cmdPdown_click(); // N = 1024
    a.panel.vstrange.setValue(0);
    EXPECT_EQ(a.panel.lblrange.caption, "ChA:1V  ChB:1V   Sampling:102.4 kHz");
}

// In the default display mode both log buttons beep and leave ylog and xlog unchanged.
TEST_F(Scales, LogButtonsRefuseTimeScreens) {
    a.cmdylog_click();
    a.cmdxlog_click();
    EXPECT_EQ(host.beeps, 2);
    EXPECT_TRUE(a.ylog);
    EXPECT_EQ(a.xlog, 0);
    // Only after this mode change do the log buttons act instead of beeping.
    a.dispmode[0] = "SPEC";
    a.cmdylog_click();
    EXPECT_FALSE(a.ylog);
    EXPECT_EQ(a.panel.cmdylog.back, colours::toggleOff);
    a.cmdxlog_click();
    EXPECT_EQ(a.xlog, 1);
    EXPECT_TRUE(a.panel.cmdoct.visible);
    a.cmdoct_click();
    EXPECT_EQ(a.octave, 1);
    EXPECT_EQ(a.panel.cmdoct.back, colours::toggleOn);
    // XLOG off turns the octave display off; on again shows Oct off.
    a.cmdxlog_click();
    EXPECT_EQ(a.xlog, 0);
    EXPECT_EQ(a.octave, 0);
    EXPECT_FALSE(a.panel.cmdoct.visible);
    a.cmdxlog_click();
    EXPECT_TRUE(a.panel.cmdoct.visible);
    EXPECT_EQ(a.panel.cmdoct.back, colours::toggleOff);
    EXPECT_EQ(host.beeps, 2);
}

// Octave depends on XLOG being on, so with XLOG off it is refused.
TEST_F(Scales, OctWithoutXlogBeeps) {
    a.cmdoct_click();
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.octave, 0);
}

// Each click moves ylogdb by 10: ten clicks give 100, further clicks stop at 270, and thirty
// clicks down stop at 0.
TEST_F(Scales, GainStaysWithinItsLimits) {
    for (int i = 0; i < 10; ++i) a.cmdgainup_click();
    EXPECT_EQ(a.ylogdb, 100);
    for (int i = 0; i < 30; ++i) a.cmdgainup_click();
    EXPECT_EQ(a.ylogdb, 270);
    for (int i = 0; i < 30; ++i) a.cmdgaindown_click();
    EXPECT_EQ(a.ylogdb, 0);
}

} // namespace
} // namespace tavo::test
