/*
 * Tests the analyser's window buttons and the two bars that bound the force window, all through
 * the fixture's analyzer `a`. A click on cmdwin_click picks the column of wintab, names it in
 * lblwin and shows the force marks only for column 2. Each bar limits the other, and moving a bar
 * redraws both shforce frames, rewrites lblforce and refills wintab column 2 with ones between the
 * limits. Stepping N resets the bars. While paused, a changed window or method leaves the spectrum
 * as it is until analyseframe runs again.
 */
#include "analysis/spectral_support.h"
#include "support/analyzer_fixture.h"

namespace tavo::test {
namespace {

using WindowControls = AnalyzerTest;

// One window button: the index given to cmdwin_click and the caption lblwin must then show.
struct WindowButton {
    int index;
    const char* label;
};

// Uses the analyzer fixture, run once per WindowButton.
class WindowButtons : public AnalyzerTest, public ::testing::WithParamInterface<WindowButton> {};

TEST_P(WindowButtons, ChooseTheColumnAndNameIt) {
    a.cmdwin_click(GetParam().index);
    EXPECT_EQ(a.winidx, GetParam().index);
    EXPECT_EQ(a.panel.lblwin.caption, GetParam().label);
    // The force marks belong to FORC only.
    const bool force = GetParam().index == 2;
    EXPECT_EQ(a.panel.lblforce.visible, force);
    EXPECT_EQ(a.panel.shforce[0].visible, force);
    EXPECT_EQ(a.panel.shforce[1].visible, force);
}

INSTANTIATE_TEST_SUITE_P(Captions, WindowButtons,
                         ::testing::Values(WindowButton{0, "Window : RECT"},
                                           WindowButton{1, "Window : HANI"},
                                           WindowButton{2, "Window : FORC"}));

// Frame i is shown only while the FORC window is chosen and display i shows TIME. With {"SPEC",
// "TIME"}, frame 0 is hidden and frame 1 is shown.
TEST_F(WindowControls, ForceFramesShowOnTimeDisplaysOnly) {
    a.dispmode = {"SPEC", "TIME"};
    a.cmdwin_click(2);
    EXPECT_TRUE(a.panel.lblforce.visible);
    EXPECT_FALSE(a.panel.shforce[0].visible);
    EXPECT_TRUE(a.panel.shforce[1].visible);
    a.dispmode = {"TIME", ""};
    // dispmode is assigned directly here, so forcemarks is called to make the frames read the new
    // displays.
    a.forcemarks();
    EXPECT_TRUE(a.panel.shforce[0].visible);
    EXPECT_FALSE(a.panel.shforce[1].visible);
    a.cmdwin_click(1);
    EXPECT_FALSE(a.panel.lblforce.visible);
    EXPECT_FALSE(a.panel.shforce[0].visible);
    EXPECT_FALSE(a.panel.shforce[1].visible);
}

// At start-up the bars are at 0 and 255, so column 2 is all ones. Each frame starts at x 0 and is
// xstep * (255 - 0) wide.
TEST_F(WindowControls, StartUpForceWindowCoversTheWholeFrame) {
    EXPECT_EQ(a.panel.lblforce.caption, "( 0 - 255 )");
    EXPECT_FALSE(a.panel.lblforce.visible);
    for (int n = 0; n <= a.lastpt; ++n) ASSERT_EQ(a.wintab(n, 2), 1) << n;
    for (const auto& frame : a.panel.shforce) {
        EXPECT_DOUBLE_EQ(frame.place.left, 0);
        EXPECT_DOUBLE_EQ(frame.place.width, a.xstep * 255);
        EXPECT_DOUBLE_EQ(frame.place.height, kPlotHeight);
    }
    // Only the right bar has moved so far: the left limit follows it, while the right bar's
    // minimum stays where it was until the left bar first moves.
    EXPECT_EQ(a.panel.hsforceleft.max(), 254);
    EXPECT_EQ(a.panel.hsforceright.min(), 0);
}

// Left bar to 10: the right bar's minimum becomes 10 + 1 = 11, and the frames span plotx(10) with
// width xstep * (255 - 10) = 245 steps. Right bar to 20: the left maximum becomes 19, and the
// width becomes xstep * (20 - 10).
TEST_F(WindowControls, BarsSetLimitsFramesLabelAndColumn) {
    a.panel.hsforceleft.setValue(10);
    EXPECT_EQ(a.panel.hsforceright.min(), 11);
    EXPECT_EQ(a.panel.lblforce.caption, "( 10 - 255 )");
    for (const auto& frame : a.panel.shforce) {
        EXPECT_DOUBLE_EQ(frame.place.left, a.plotx(10));
        EXPECT_DOUBLE_EQ(frame.place.width, a.xstep * 245);
    }
    a.panel.hsforceright.setValue(20);
    EXPECT_EQ(a.panel.hsforceleft.max(), 19);
    EXPECT_EQ(a.panel.lblforce.caption, "( 10 - 20 )");
    for (const auto& frame : a.panel.shforce) {
        EXPECT_DOUBLE_EQ(frame.place.left, a.plotx(10));
        EXPECT_DOUBLE_EQ(frame.place.width, a.xstep * 10);
    }
    // Both limits are inclusive: points 10 to 20 give 11 ones.
    for (int n = 0; n <= a.lastpt; ++n)
        ASSERT_EQ(a.wintab(n, 2), n >= 10 && n <= 20 ? 1.0 : 0.0) << n;
    // The other columns never change between two changes of N.
    EXPECT_EQ(a.wintab(5, 0), 1);
    EXPECT_DOUBLE_EQ(a.wintab(128, 1), 1);
}

// Asking the left bar for 100 clamps it to its maximum 40 - 1 = 39. Asking the right bar for 5
// clamps it to its minimum 39 + 1 = 40. Column 2 is then one only at 39 and 40.
TEST_F(WindowControls, BarsKeepTheLeftLimitBelowTheRight) {
    a.panel.hsforceright.setValue(40);
    a.panel.hsforceleft.setValue(100);
    EXPECT_EQ(a.panel.hsforceleft.value(), 39);
    a.panel.hsforceright.setValue(5);
    EXPECT_EQ(a.panel.hsforceright.value(), 40);
    EXPECT_EQ(a.panel.lblforce.caption, "( 39 - 40 )");
    for (int n = 0; n <= a.lastpt; ++n) ASSERT_EQ(a.wintab(n, 2), n == 39 || n == 40) << n;
}

// Stepping from 1024 points back to 256 meets bars that still hold the long frame's limits.
TEST_F(WindowControls, NStepFromALongFrameRestoresTheWholeFrame) {
    // At 1024 points the bars hold 500 and 900, both past 255. The step down to 256 must put them
    // back at 0 and 255 instead of keeping or clamping them.
    setPoints(a, 1024);
    a.panel.hsforceright.setValue(900);
    a.panel.hsforceleft.setValue(500);
    a.cmdPup_click();
    ASSERT_EQ(a.npoint, 256);
    EXPECT_EQ(a.panel.hsforceleft.value(), 0);
    EXPECT_EQ(a.panel.hsforceright.value(), 255);
    EXPECT_EQ(a.panel.lblforce.caption, "( 0 - 255 )");
    for (int n = 0; n <= a.lastpt; ++n) ASSERT_EQ(a.wintab(n, 2), 1) << n;
    EXPECT_DOUBLE_EQ(a.panel.shforce[0].place.left, 0);
    EXPECT_DOUBLE_EQ(a.panel.shforce[0].place.width, a.xstep * 255);
}

// A sine on bin 4 is analysed and then paused. The window and method clicks must not recompute
// specim. Only the next analyseframe gives the new value, 0.5 to within 1e-7.
TEST_F(WindowControls, ChangingWindowOrMethodWhilePausedWaitsForTheNextFrame) {
    fillChannel(a, 0, [](int n) { return sineAt(n, 4, 256); });
    a.analyseframe();
    a.runpause();
    const double before = a.specim(4, 0);
    a.cmdwin_click(1);
    a.cmdmethod_click(1);
    EXPECT_EQ(a.specim(4, 0), before);
    a.analyseframe();
    EXPECT_NEAR(a.specim(4, 0), 0.5, 1e-7);
}

} // namespace
} // namespace tavo::test
