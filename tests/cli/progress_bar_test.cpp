// The progress bar: its line, and that it draws only when enabled and clears after itself.
#include "cli/progress_bar.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace tavo::test {
namespace {

using cli::ProgressBar;

// The fraction done, the frames per second, the seconds left (negative when unknown) and the exact
// line expected.
struct LineCase {
    double done, rate, left;
    const char* expected;
};

class ProgressLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLine, ShowsShareRateAndTimeLeft) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ProgressBar::line(c.done, c.rate, c.left), c.expected);
}

// The bar has 30 cells, so 0.5 fills 15 and 0.1 fills 3. A negative time left shows --:--, 3725 s
// shows 1:02:05, 1234.4 frames/s shows 1234, and a fraction of 1.7 still shows a full bar at 100%.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressLine,
    ::testing::Values(
        LineCase{0, 0, -1, "[..............................]   0%  0 frames/s  --:-- left"},
        LineCase{0.5, 1234.4, 75,
                 "[###############...............]  50%  1234 frames/s  1:15 left"},
        LineCase{1, 99999, 0, "[##############################] 100%  99999 frames/s  0:00 left"},
        LineCase{0.1, 10, 3725, "[###...........................]  10%  10 frames/s  1:02:05 left"},
        LineCase{1.7, 1, 0, "[##############################] 100%  1 frames/s  0:00 left"}));

// Flushes and rewinds so the bytes written through the stream can be read back from its start.
std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    return s;
}

TEST(ProgressBarOutput, DrawsWhenEnabledAndClearsTheLine) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ProgressBar bar(f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    bar.update(0.25, 100);
    bar.finish();
    const std::string s = contents(f);
    // A quarter of 30 cells is 7.5, shown as 7 filled cells; the leading \r returns to the start
    // of the line before drawing.
    EXPECT_NE(s.find("\r[#######.......................]  25%"), std::string::npos) << s;
    // finish ends with a carriage return, leaving the cursor at the start of the cleared line.
    EXPECT_EQ(s.back(), '\r');
    std::fclose(f);
}

TEST(ProgressBarOutput, SilentWhenDisabled) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // A bar made with false writes nothing, even after update and finish.
    ProgressBar bar(f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    bar.update(0.5, 10);
    bar.finish();
    EXPECT_EQ(contents(f), "");
    std::fclose(f);
}

} // namespace
} // namespace tavo::test
