/*
 * Checks that SilenceWatch reports silence only after the written position has stayed unchanged
 * for strictly longer than its limit. Each case restarts a 500 ms watch at position 100 at time
 * zero, then feeds its steps in order. Each expectation therefore depends on the calls before it.
 * A separate test shows that restart drops the stillness already counted.
 */
#include "live/silence_watch.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

using namespace std::chrono_literals;

struct Step {
    std::int64_t written;
    int atMs;
    bool silent;
};

struct WatchCase {
    const char* name;
    std::vector<Step> steps;
};

class SilenceWatchCases : public ::testing::TestWithParam<WatchCase> {};

// In stopsLater the position last moves at 300 ms, so 700 ms is 400 ms of stillness and 801 ms is
// 501 ms, just past the limit.
TEST_P(SilenceWatchCases, SilentOnlyWhenThePositionStoodStillLongerThanTheLimit) {
    const SilenceWatch::Clock::time_point t0{};
    SilenceWatch watch(500ms);
    watch.restart(100, t0);
    for (const Step& s : GetParam().steps)
        EXPECT_EQ(watch.silent(s.written, t0 + std::chrono::milliseconds(s.atMs)), s.silent)
            << s.written << " at " << s.atMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SilenceWatchCases,
    ::testing::Values(
        WatchCase{"steadyFlow", {{200, 100, false}, {300, 400, false}, {400, 800, false}}},
        WatchCase{"stopsAfterStart", {{100, 400, false}, {100, 500, false}, {100, 501, true}}},
        WatchCase{"stopsLater", {{200, 300, false}, {200, 700, false}, {200, 801, true}}},
        // Samples arriving again end the silence, and the limit counts from them.
        WatchCase{"resumes",
                  {{100, 300, false},
                   {100, 600, true},
                   {150, 650, false},
                   {150, 1100, false},
                   {150, 1151, true}}},
        // A watcher that looked away longer than the limit gives the device a fresh limit.
        WatchCase{"watcherStalled",
                  {{100, 300, false}, {100, 1300, false}, {100, 1700, false}, {100, 1801, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SilenceWatch, RestartForgetsTheOldStillness) {
    const SilenceWatch::Clock::time_point t0{};
    SilenceWatch watch(500ms);
    watch.restart(0, t0);
    EXPECT_FALSE(watch.silent(0, t0 + 300ms));
    EXPECT_TRUE(watch.silent(0, t0 + 600ms));
    // Restarting at 600 ms makes 700 ms only 100 ms still, although the watch was already silent.
    watch.restart(0, t0 + 600ms);
    EXPECT_FALSE(watch.silent(0, t0 + 700ms));
}

} // namespace
} // namespace tavo::test
