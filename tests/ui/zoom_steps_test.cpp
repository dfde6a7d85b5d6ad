// The one set of zooms and the steps through it.
#include "ui/zoom_steps.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavo::ui {
namespace {

// Checks the list both ways: each listed percent counts as a step, while values between steps,
// beyond either end, zero and negatives do not.
TEST(ZoomSteps, FromOneHundredToFourHundredPercent) {
    EXPECT_EQ(zoomSteps(), (std::vector<int>{100, 125, 150, 200, 250, 300, 350, 400}));
    EXPECT_EQ(zoomStepList(), QStringLiteral("100, 125, 150, 200, 250, 300, 350 or 400"));
    for (const int percent : {75, 175, 225, 375, 450, 0, -100})
        EXPECT_FALSE(isZoomStep(percent)) << percent;
    for (const int percent : zoomSteps()) EXPECT_TRUE(isZoomStep(percent)) << percent;
}

struct StepCase {
    double zoom;
    // The expected next step in percent; nullopt means the zoom lies at or beyond that end, so no
    // step follows.
    std::optional<int> above, below;
};

class StepTest : public ::testing::TestWithParam<StepCase> {};

// Zooms are fractions and steps are percents: 2.37 (237 %) steps up to 250 and down to 200, and
// 0.9 steps up to 100 with nothing below.
TEST_P(StepTest, NextStepUpAndDown) {
    const StepCase& c = GetParam();
    EXPECT_EQ(zoomStepAbove(c.zoom), c.above);
    EXPECT_EQ(zoomStepBelow(c.zoom), c.below);
}

// A zoom between steps (a maximised window's) steps to the neighbouring ones.
INSTANTIATE_TEST_SUITE_P(
    Zooms, StepTest,
    ::testing::Values(StepCase{1.0, 125, std::nullopt}, StepCase{1.25, 150, 100},
                      StepCase{1.5, 200, 125}, StepCase{2.0, 250, 150}, StepCase{3.5, 400, 300},
                      StepCase{4.0, std::nullopt, 350}, StepCase{2.37, 250, 200},
                      StepCase{0.9, 100, std::nullopt}, StepCase{4.5, std::nullopt, 400}));

} // namespace
} // namespace tavo::ui
