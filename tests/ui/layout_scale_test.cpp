// The zoom the window picks from the screen, and layout units in pixels.
#include "ui/layout_scale.h"
#include "ui/zoom_steps.h"

#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

struct ZoomCase {
    int width, height;
    double zoom;
};

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTest, LargestStepThatFitsNinetyPercentOfTheScreen) {
    const ZoomCase& c = GetParam();
    const double zoom = LayoutScale::chooseZoom(QSize(c.width, c.height));
    EXPECT_EQ(zoom, c.zoom);
    // Always one the View menu and --zoom know.
    EXPECT_TRUE(isZoomStep(zoomPercent(zoom)));
}

// The window is 684 x 420 pixels at 100 %; 90 % of 1080 is 972, of 2000 is 1800.
INSTANTIATE_TEST_SUITE_P(Screens, ZoomTest,
                         ::testing::Values(ZoomCase{640, 480, 1.0}, ZoomCase{800, 600, 1.0},
                                           ZoomCase{1280, 720, 1.5}, ZoomCase{1366, 768, 1.5},
                                           ZoomCase{1920, 1080, 2.0}, ZoomCase{1920, 1040, 2.0},
                                           ZoomCase{2560, 1440, 3.0}, ZoomCase{2800, 2000, 3.5},
                                           ZoomCase{3000, 2000, 3.5}, ZoomCase{3840, 2160, 4.0},
                                           ZoomCase{5120, 2880, 4.0}));

struct FitCase {
    int width, height;
    double zoom;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, LargestZoomAtWhichTheWholeFormFits) {
    const FitCase& c = GetParam();
    const double zoom = LayoutScale::fitZoom(QSize(c.width, c.height));
    EXPECT_NEAR(zoom, c.zoom, 1e-12);
    // The form at that zoom fits, and fills the room one way.
    const LayoutScale scale(zoom);
    const int w = scale.px(kWindowWidth), h = scale.px(kWindowHeight);
    EXPECT_LE(w, c.width);
    EXPECT_LE(h, c.height);
    EXPECT_TRUE(w == c.width || h == c.height) << w << " x " << h;
}

INSTANTIATE_TEST_SUITE_P(Rooms, FitTest,
                         ::testing::Values(FitCase{684, 420, 1.0}, FitCase{1368, 840, 2.0},
                                           FitCase{2000, 840, 2.0}, FitCase{1368, 2000, 2.0},
                                           FitCase{1920, 1001, 1001 / 420.0},
                                           FitCase{1000, 1000, 1000 / 684.0}));

TEST(LayoutScale, UnitsToPixels) {
    const LayoutScale s(2);
    EXPECT_EQ(s.px(1440), 192);
    EXPECT_EQ(s.rect(600, 0, 4692, 1512), QRect(80, 0, 626, 202));
    EXPECT_EQ(s.fontPixels(7.5), 20);
    EXPECT_EQ(LayoutScale(1).px(15), 1);
}

} // namespace
} // namespace tavo::ui
