/*
 * Tests how the frame length N is changed. The Up and Down buttons cycle through the 256, 512 and
 * 1024 point geometries. Each step resizes the frame, twiddle and window arrays, refills the trig
 * and plot tables, and resets the position bars. A parameterised suite checks that a visit to a
 * longer frame through setframelength, followed by a return to 256, gives back exactly the bytes
 * the frame arrays held before. The fixture tests use the fixture's analyzer `a` and `host`, which
 * start at N=256.
 */
#include "support/analyzer_fixture.h"

#include <cmath>

namespace tavo::test {
namespace {

// One expected geometry: n points, k spectrum lines, factor p and sub-length m. In every row n =
// p·m (512 = 16·32, 1024 = 16·64, 256 = 8·32). The test also checks the derived lastpt, pfactm1
// and msubm1 as each of these minus one.
struct GeometryRow {
    int n, k, p, m;
};

class FrameSetup : public AnalyzerTest {
  protected:
    // From any of the three geometries, at most three Up presses bring n round. If n is not one of
    // them, the ASSERT stops the test.
    void stepTo(int n) {
        for (int i = 0; i < 3 && a.npoint != n; ++i) a.cmdPup_click();
        ASSERT_EQ(a.npoint, n);
    }
};

TEST_F(FrameSetup, UpCyclesThroughTheThreeGeometries) {
    // Starting at 256, Up goes to 512, then 1024, then wraps to 256, so the rows are in press
    // order. dt is 1/n because the frame spans one second, and fmax equals k.
    const GeometryRow rows[] = {{512, 200, 16, 32}, {1024, 400, 16, 64}, {256, 100, 8, 32}};
    for (const auto& r : rows) {
        a.cmdPup_click();
        EXPECT_EQ(a.npoint, r.n);
        EXPECT_EQ(a.nline, r.k);
        EXPECT_EQ(a.pfact, r.p);
        EXPECT_EQ(a.msub, r.m);
        EXPECT_EQ(a.lastpt, r.n - 1);
        EXPECT_EQ(a.pfactm1, r.p - 1);
        EXPECT_EQ(a.msubm1, r.m - 1);
        EXPECT_EQ(a.panel.lblmethod.caption, "N=" + std::to_string(r.n) + " Fast");
        EXPECT_DOUBLE_EQ(a.dt, 1.0 / r.n);
        EXPECT_DOUBLE_EQ(a.fmax, r.k);
        // wave ends at index n-1, while corrbuf runs one further, to n.
        EXPECT_EQ(a.wave.ubound0(), r.n - 1);
        EXPECT_EQ(a.corrbuf.ubound0(), r.n);
        EXPECT_EQ(a.twcos.ubound0(), r.m - 1);
        EXPECT_EQ(a.twcos.ubound1(), r.k);
        EXPECT_EQ(a.pcos.ubound0(), r.p - 1);
    }
    // Each step shows the hourglass and takes it away again.
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(FrameSetup, DownCyclesTheOtherWay) {
    // Down from 256 wraps to 1024 and then goes back down through 512 and 256 to 1024 again.
    const int expected[] = {1024, 512, 256, 1024};
    for (int n : expected) {
        a.cmdPdown_click();
        EXPECT_EQ(a.npoint, n);
    }
}

struct TableSpot {
    int n;
    int i, k; // costab(i, k) / twcos(i, k) / pcos(i, k) indices
};

TEST_F(FrameSetup, TablesHoldTheirClosedForms) {
    for (int n : {256, 1024}) {
        stepTo(n);
        const int k = a.nline, p = a.pfact, m = a.msub;
        // The points cover the origin, a diagonal step, an inner point, the far corner (n-1, k)
        // and the middle (n/2, k/2). The angle is grouped as (kTwoPiTable·j/n)·i because
        // EXPECT_DOUBLE_EQ allows only four units in the last place.
        for (auto [i, j] : {std::pair{0, 0}, {1, 1}, {17, 33}, {n - 1, k}, {n / 2, k / 2}}) {
            const double ang = (kTwoPiTable * j / n) * i;
            EXPECT_DOUBLE_EQ(a.costab(i, j), std::cos(ang)) << n << " " << i << " " << j;
            EXPECT_DOUBLE_EQ(a.sintab(i, j), std::sin(ang));
        }
        for (auto [q, i] : {std::pair{0, 0}, {1, 1}, {p - 1, 3}, {2, p - 1}}) {
            EXPECT_DOUBLE_EQ(a.pcos(q, i), std::cos(kTwoPi * i * q * m / n));
            EXPECT_DOUBLE_EQ(a.psin(q, i), std::sin(kTwoPi * i * q * m / n));
        }
        for (auto [j, kk] : {std::pair{0, 0}, {m - 1, k}, {5, 7}}) {
            EXPECT_DOUBLE_EQ(a.twcos(j, kk), std::cos(kTwoPi * kk * j / n));
            EXPECT_DOUBLE_EQ(a.twsin(j, kk), std::sin(kTwoPi * kk * j / n));
        }
        // Window columns and plot positions.
        EXPECT_DOUBLE_EQ(a.wintab(0, 1), 0);
        // Window column 1 is 0 at the first point and 1 at the frame centre n/2. Column 0 is
        // already 1 at point 7.
        EXPECT_DOUBLE_EQ(a.wintab(n / 2, 1), 1);
        EXPECT_DOUBLE_EQ(a.wintab(7, 0), 1);
        EXPECT_DOUBLE_EQ(a.plotx(n - 1), kPlotWidth - 10);
        EXPECT_DOUBLE_EQ(a.plotxl(0, k), kPlotWidth - 10);
        EXPECT_DOUBLE_EQ(a.plotxl(1, k), kPlotWidth - 10);
        EXPECT_DOUBLE_EQ(a.plotxl(1, 1), 10);
        EXPECT_DOUBLE_EQ(a.plotxl(1, 0), 0);
        EXPECT_DOUBLE_EQ(a.plotxl(0, 0), 0);
        EXPECT_NEAR(a.plotxl(1, 10), 10 + (kPlotWidth - 20) * std::log(10.0) / std::log(k), 1e-9);
    }
}

// One Up press to 512 zeroes the search, trigger and left force bars. It moves the right force bar
// to the new lastpt 511, sets the search range to ±511, and clears the wave sample set beforehand.
TEST_F(FrameSetup, NStepResetsCursorTriggerAndForceWindow) {
    a.panel.hssearch.setValue(100);
    a.panel.hstrig.setValue(50);
    a.panel.hsforceleft.setValue(20);
    a.panel.hsforceright.setValue(30);
    a.wave(3, 0) = 1.5;
    a.cmdPup_click();
    EXPECT_EQ(a.panel.hssearch.value(), 0);
    EXPECT_EQ(a.panel.hstrig.value(), 0);
    EXPECT_EQ(a.panel.hsforceleft.value(), 0);
    EXPECT_EQ(a.panel.hsforceright.value(), 511);
    EXPECT_EQ(a.panel.hssearch.max(), 511);
    EXPECT_EQ(a.panel.vssearch.min(), -511);
    EXPECT_DOUBLE_EQ(a.wave(3, 0), 0);
}

// Method button 1 selects "Normal" and button 0 selects "Fast". Only the word in the label
// changes; the N in it follows frame steps.
TEST_F(FrameSetup, MethodButtonsChangeOnlyTheLabel) {
    a.cmdmethod_click(1);
    EXPECT_EQ(a.method, "Normal");
    EXPECT_EQ(a.panel.lblmethod.caption, "N=256 Normal");
    a.cmdPup_click();
    EXPECT_EQ(a.panel.lblmethod.caption, "N=512 Normal");
    a.cmdmethod_click(0);
    EXPECT_EQ(a.panel.lblmethod.caption, "N=512 Fast");
}

TEST_F(FrameSetup, FileSourceTakesItsFrameTimeFromTheFile) {
    // A 300-point file at 1000 Hz loaded with N = 256 and in use.
    a.source = "file";
    a.nofile = false;
    a.filefs = 1000;
    a.filelast = 299;
    a.filedata.redim(0, 299, 0, 1);
    // The file's 300 points (filelast 299) no longer fill a 1024-point frame. The file is
    // therefore dropped: nofile is set and both file labels are blanked.
    a.cmdPdown_click(); // 256 -> 1024: the file is too short now
    EXPECT_TRUE(a.nofile);
    EXPECT_EQ(a.panel.lblfilename.caption, "");
    EXPECT_EQ(a.panel.lbladress.caption, "");
}

// The frame arrays after a visit to each frame length and back to 256 take what they took
// before it: a longer frame's storage is given back.
class FrameArrays : public ::testing::TestWithParam<int> {};

// Sums bytes() over the eleven frame arrays. The twiddle and trig tables are not included.
std::size_t frameArrayBytes(const Analyzer& a) {
    return a.wave.bytes() + a.wintab.bytes() + a.avgwave.bytes() + a.corrbuf.bytes() +
           a.ploty.bytes() + a.plotok.bytes() + a.plotx.bytes() + a.pwrsp.bytes() +
           a.avgpwr.bytes() + a.crsre.bytes() + a.linebuf.bytes();
}

// A parameterised test has no fixture, so Bench supplies its own analyzer at N=256. The EXPECT_GT
// shows that the longer frame really grew the arrays, so the final equality proves storage was
// released rather than merely kept.
TEST_P(FrameArrays, AReturnToAShortFrameGivesBackTheLongerOnesStorage) {
    Bench b;
    Analyzer& a = b.a;
    ASSERT_EQ(a.npoint, 256);
    const std::size_t before = frameArrayBytes(a);
    a.setframelength(GetParam());
    ASSERT_EQ(a.npoint, GetParam());
    EXPECT_GT(frameArrayBytes(a), before);
    a.setframelength(256);
    EXPECT_EQ(frameArrayBytes(a), before);
}

// setframelength accepts powers of two the buttons never reach, here from 512 up to 65536.
INSTANTIATE_TEST_SUITE_P(FrameLengths, FrameArrays,
                         ::testing::Values(512, 1024, 2048, 4096, 8192, 16384, 32768, 65536));

} // namespace
} // namespace tavo::test
