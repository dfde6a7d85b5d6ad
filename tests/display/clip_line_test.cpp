// Cutting segments to the plotting area: what stays, where it is cut, and what is dropped.
#include "display/clip_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavo {
namespace {

struct ClipCase {
    const char* name;
    Segment in;
    bool kept;
    Segment out; // when kept
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The area [0, 100] × [0, 50].
const ClipCase kCases[] = {
    {"Inside", {10, 10, 90, 40}, true, {10, 10, 90, 40}},
    {"OnTheEdges", {0, 0, 100, 50}, true, {0, 0, 100, 50}},
    {"OnePoint", {30, 20, 30, 20}, true, {30, 20, 30, 20}},
    {"LeavesOnTheRight", {50, 25, 150, 25}, true, {50, 25, 100, 25}},
    {"ComesFromTheLeft", {-100, 0, 100, 50}, true, {0, 25, 100, 50}},
    {"CrossesTopAndBottom", {50, -50, 50, 100}, true, {50, 0, 50, 50}},
    {"CrossesTwoCorners", {-10, -5, 110, 55}, true, {0, 0, 100, 50}},
    {"WhollyAbove", {10, -10, 90, -1}, false, {}},
    {"WhollyRight", {101, 0, 200, 50}, false, {}},
    {"PassesTheCorner", {90, -20, 120, 10}, false, {}},
    {"NaNEnd", {10, 10, kNaN, 20}, false, {}},
    {"InfiniteEnd", {10, 10, 20, kInf}, false, {}},
};

class ClipLine : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipLine, KeepsWhatLiesInsideAndCutsAtTheEdges) {
    Segment s = GetParam().in;
    ASSERT_EQ(clipLine(s, 0, 0, 100, 50), GetParam().kept);
    if (!GetParam().kept) return;
    EXPECT_NEAR(s.x1, GetParam().out.x1, 1e-12);
    EXPECT_NEAR(s.y1, GetParam().out.y1, 1e-12);
    EXPECT_NEAR(s.x2, GetParam().out.x2, 1e-12);
    EXPECT_NEAR(s.y2, GetParam().out.y2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Segments, ClipLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             return std::string(info.param.name);
                         });

// A segment that is cut nowhere must come out exactly as a cut at t = 0 and t = 1 would give
// it (the far end as start + difference), so that pictures do not move by a bit whether a
// segment crosses the edge or not.
TEST(ClipLineExact, AnUncutSegmentEndsAtStartPlusDifference) {
    // Ends for which start + (end − start) is not the end itself.
    const double x1 = 549.5668870385887, x2 = 0.28443212192827594;
    ASSERT_NE(x1 + (x2 - x1), x2);
    Segment s{x1, 10, x2, 20};
    ASSERT_TRUE(clipLine(s, 0, 0, 600, 600));
    EXPECT_EQ(s.x2, x1 + (x2 - x1));
    EXPECT_EQ(s.x1, x1);
    EXPECT_EQ(s.y1, 10);
    EXPECT_EQ(s.y2, 20);
}

} // namespace
} // namespace tavo
