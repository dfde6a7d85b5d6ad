// The zoom the window picks from the screen, and layout units in pixels.
#include "ui/layout_scale.h"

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
    EXPECT_EQ(LayoutScale::chooseZoom(QSize(c.width, c.height)), c.zoom);
}

// The window is 684 x 420 pixels at 100 %.
INSTANTIATE_TEST_SUITE_P(Screens, ZoomTest,
                         ::testing::Values(ZoomCase{640, 480, 1.0}, ZoomCase{800, 600, 1.0},
                                           ZoomCase{1280, 720, 1.5}, ZoomCase{1366, 768, 1.5},
                                           ZoomCase{1920, 1080, 2.25}, ZoomCase{2560, 1440, 3.0},
                                           ZoomCase{3840, 2160, 4.5}));

TEST(LayoutScale, UnitsToPixels) {
    const LayoutScale s(2);
    EXPECT_EQ(s.px(1440), 192);
    EXPECT_EQ(s.rect(600, 0, 4692, 1512), QRect(80, 0, 626, 202));
    EXPECT_EQ(s.fontPixels(7.5), 20);
    EXPECT_EQ(LayoutScale(1).px(15), 1);
}

} // namespace
} // namespace tavo::ui
