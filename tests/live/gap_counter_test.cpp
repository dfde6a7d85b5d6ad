#include "live/gap_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavo::test {
namespace {

struct Observation {
    std::int64_t captured, received, lost;
};

struct GapCase {
    const char* name;
    std::vector<Observation> steps;
};

class GapCounterCases : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapCounterCases, CountsOnlyShortfallsBeyondWhatIsInFlight) {
    GapCounter gaps(9600); // 0.2 s at 48 kHz
    for (const Observation& o : GetParam().steps) {
        gaps.observe(o.captured, o.received);
        EXPECT_EQ(gaps.lost(), o.lost) << o.captured << " captured, " << o.received << " received";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GapCounterCases,
    ::testing::Values(
        // Delivery a little behind capture, or ahead of a stale clock: nothing lost.
        GapCase{"inStep", {{48000, 47000, 0}, {96000, 86400, 0}, {100000, 120000, 0}}},
        // A second went missing: the shortfall stays, and is counted once.
        GapCase{"oneGap", {{48000, 47500, 0}, {144000, 95000, 49000}, {192000, 143500, 49000}}},
        // A later, larger gap raises the count; the wobble in between never lowers it.
        GapCase{"twoGaps",
                {{96000, 40000, 56000}, {144000, 90000, 56000}, {240000, 120000, 120000}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
