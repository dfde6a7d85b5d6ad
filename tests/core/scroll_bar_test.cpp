/*
 * Tests ScrollBar. setValue clamps into [min, max] and runs onChange only when the stored value
 * actually changes. Moving a limit past the value drags the value along and fires the handler. A
 * handler may call setValue itself, and that nested change fires again.
 */
#include "core/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavo {
namespace {

TEST(ScrollBar, HandlerRunsOnlyWhenTheValueChanges) {
    ScrollBar bar(0, 10, 5);
    int runs = 0;
    bar.onChange = [&] { ++runs; };
    bar.setValue(5);
    EXPECT_EQ(runs, 0);
    bar.setValue(6);
    EXPECT_EQ(runs, 1);
    bar.setValue(99); // clamped to the maximum
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(runs, 2);
    bar.setValue(10);
    EXPECT_EQ(runs, 2);
}

// 80 is clamped to 50 by setMax(50) and fires. setMax(60) leaves 50 and does not fire. setMin(55)
// lifts the value to 55 and fires, and setMin(0) is silent again.
TEST(ScrollBar, MovingALimitPastTheValueRunsTheHandler) {
    ScrollBar bar(0, 100, 80);
    std::vector<int> seen;
    bar.onChange = [&] { seen.push_back(bar.value()); };
    bar.setMax(50);
    bar.setMax(60); // value stays 50: no change
    bar.setMin(55);
    bar.setMin(0);
    EXPECT_EQ(seen, (std::vector<int>{50, 55}));
}

// The handler sees 20, then its own snap back to 19 runs it once more with 19. Only the handler's
// own condition ends the recursion.
TEST(ScrollBar, NestedSnapBackRunsTheHandlerAgain) {
    ScrollBar bar(-1, 20, 9);
    std::vector<int> seen;
    bar.onChange = [&] {
        seen.push_back(bar.value());
        if (bar.value() == 20) bar.setValue(19);
    };
    bar.setValue(20);
    EXPECT_EQ(bar.value(), 19);
    EXPECT_EQ(seen, (std::vector<int>{20, 19}));
}

} // namespace
} // namespace tavo
