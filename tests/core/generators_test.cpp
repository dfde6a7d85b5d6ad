/*
 * Tests the two signal generators. It covers the frequency and amplitude ladders and their end
 * stops, the readout text, the power and shape buttons, and the unit prompt whose value divides
 * every sample. The sampling tick timsmp_timer fills wave column g from generator g's closed form,
 * with the frame ending at gentime. At start settings each tick then advances both generator times
 * by 0.35 s. Pause and the trigger's wait state leave the frame untouched while time still
 * advances.
 */
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

namespace tavo::test {
namespace {

using Generators = AnalyzerTest;

// A single press on generator 1 from a start value. The frequency flag chooses whether genfreq and
// genomega or genamp are set and checked.
struct LadderCase {
    const char* name;
    std::function<void(Analyzer&)> press;
    double start;
    double expected;
    bool frequency; // else amplitude
};
void PrintTo(const LadderCase& c, std::ostream* os) {
    *os << c.name;
}

class Ladder : public ::testing::TestWithParam<LadderCase> {};

TEST_P(Ladder, StepsAndStopsAtTheEnds) {
    Bench b;
    const auto& c = GetParam();
    // Only generator 1 is set, so the check on genfreq[0] below catches a button acting on the
    // wrong index.
    if (c.frequency)
        b.a.genfreq[1] = c.start;
    else
        b.a.genamp[1] = c.start;
    c.press(b.a);
    if (c.frequency) {
        EXPECT_DOUBLE_EQ(b.a.genfreq[1], c.expected);
        EXPECT_DOUBLE_EQ(b.a.genomega[1], kTwoPi * c.expected);
    } else {
        EXPECT_DOUBLE_EQ(b.a.genamp[1], c.expected);
    }
    EXPECT_DOUBLE_EQ(b.a.genfreq[0], 1); // the other generator is untouched
}

const auto up = [](Analyzer& a) { a.cmdgfup_click(1); };
const auto down = [](Analyzer& a) { a.cmdgfdown_click(1); };
const auto vup = [](Analyzer& a) { a.cmdgvup_click(1); };
const auto vdown = [](Analyzer& a) { a.cmdgvdown_click(1); };

// The cases trace a ladder with one step per decade unit. From 0.9 it snaps up to 1, 9 goes to 10,
// 90 to 100, and downward 10 gives 9 and 100 gives 90. Frequency stops at 0.1 and 1000 Hz,
// amplitude at 0.1 and 10 V.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ladder,
    ::testing::Values(
        LadderCase{"f_0.9_up", up, 0.9, 1, true}, LadderCase{"f_1_up", up, 1, 2, true},
        LadderCase{"f_9_up", up, 9, 10, true}, LadderCase{"f_90_up", up, 90, 100, true},
        LadderCase{"f_900_up", up, 900, 1000, true}, LadderCase{"f_1000_up", up, 1000, 1000, true},
        LadderCase{"f_0.1_down", down, 0.1, 0.1, true},
        LadderCase{"f_0.2_down", down, 0.2, 0.1, true}, LadderCase{"f_10_down", down, 10, 9, true},
        LadderCase{"f_100_down", down, 100, 90, true},
        LadderCase{"f_1000_down", down, 1000, 900, true},
        LadderCase{"v_0.9_up", vup, 0.9, 1, false}, LadderCase{"v_1_up", vup, 1, 2, false},
        LadderCase{"v_10_up", vup, 10, 10, false}, LadderCase{"v_0.1_down", vdown, 0.1, 0.1, false},
        LadderCase{"v_2_down", vdown, 2, 1, false}, LadderCase{"v_1_down", vdown, 1, 0.9, false}),
    [](const auto& info) {
        // gtest case names may hold only letters, digits and underscores, so "f_0.9_up" becomes
        // "f_0p9_up".
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == '.') ch = 'p';
        return n;
    });

TEST_F(Generators, ReadoutsShowTheShortestNumber) {
    // From 1 Hz, nine Down presses reach 0.1 and the tenth is held at the stop. From 0.1,
    // thirty-six Up presses reach 1000 (nine per decade), so forty end on the top stop.
    for (int i = 0; i < 10; ++i) a.cmdgfdown_click(0);
    EXPECT_EQ(a.panel.txtgf[0].caption, "0.1Hz");
    for (int i = 0; i < 40; ++i) a.cmdgfup_click(0);
    EXPECT_EQ(a.panel.txtgf[0].caption, "1000Hz");
    a.cmdgvdown_click(0);
    EXPECT_EQ(a.panel.txtgv[0].caption, "0.9V");
}

TEST_F(Generators, PowerTogglesLampReadoutsAndRestartsTime) {
    // Powering generator 0 on restarts only its own time at 0. Generator B keeps its 7.
    a.gentime = {5, 7};
    a.cmdgs_click(0);
    EXPECT_EQ(a.genpower[0], "ON");
    EXPECT_EQ(a.panel.ledgs[0].colour, colours::lampPower);
    EXPECT_EQ(a.panel.txtgf[0].fore, colours::green);
    EXPECT_EQ(a.panel.lblgsh[0].fore, colours::green);
    EXPECT_DOUBLE_EQ(a.gentime[0], 0);
    EXPECT_DOUBLE_EQ(a.gentime[1], 7);
    a.cmdgs_click(0);
    EXPECT_EQ(a.genpower[0], "OFF");
    EXPECT_EQ(a.panel.ledgs[0].colour, colours::lampOff);
    EXPECT_EQ(a.panel.txtgv[0].fore, colours::black);
}

// Each press moves sin → step → saw → sin. A caption outside that cycle is followed by sin.
TEST_F(Generators, ShapeCyclesAndUnknownCaptionsBecomeSine) {
    a.cmdgsh_click(1);
    EXPECT_EQ(a.genshape(1), "step");
    a.cmdgsh_click(1);
    EXPECT_EQ(a.genshape(1), "saw");
    a.cmdgsh_click(1);
    EXPECT_EQ(a.genshape(1), "sin");
    a.panel.lblgsh[1].caption = "other";
    a.cmdgsh_click(1);
    EXPECT_EQ(a.genshape(1), "sin");
}

// squarewave gives +1 for zero and positive arguments and -1 for negative ones. trianglewave
// climbs from -1 at 0 through 0 at π/2 to its peak 1 at π.
TEST(WaveFunctions, SquareAndTriangle) {
    EXPECT_EQ(Analyzer::squarewave(0), 1);
    EXPECT_EQ(Analyzer::squarewave(1), 1);
    EXPECT_EQ(Analyzer::squarewave(-1), -1);
    EXPECT_DOUBLE_EQ(Analyzer::trianglewave(0), -1);
    EXPECT_NEAR(Analyzer::trianglewave(3.14159265358979 / 2), 0, 1e-7);
    EXPECT_NEAR(Analyzer::trianglewave(3.1415926), 1, 1e-6); // the maximum, at pi
    EXPECT_GT(Analyzer::trianglewave(3.14159265358979 * 0.999), 0.99);
}

TEST_F(Generators, TickFillsTheFrameFromTheClosedForm) {
    a.cmdgs_click(0);
    a.gentime[0] = 0.123;
    const double t = a.gentime[0];
    a.timsmp_timer();
    for (int n : {0, 1, 100, 254, 255})
        EXPECT_DOUBLE_EQ(a.wave(n, 0), std::sin(kTwoPi * (t - (255.0 - n) / 256))) << n;
    EXPECT_DOUBLE_EQ(a.wave(255, 0), std::sin(kTwoPi * t));
    for (int n = 0; n <= 255; ++n) ASSERT_EQ(a.wave(n, 1), 0); // GeneratorB is off
    EXPECT_DOUBLE_EQ(a.gentime[0], t + 0.35);
    EXPECT_DOUBLE_EQ(a.gentime[1], 0.35);
    EXPECT_EQ(a.panel.timsmp.intervalMs, 100);
    // The next frame is the same wave 0.35 s later.
    a.timsmp_timer();
    EXPECT_DOUBLE_EQ(a.wave(255, 0), std::sin(kTwoPi * (t + 0.35)));
}

TEST_F(Generators, UnitDividesEverySampleAndShapesFollowTheCaption) {
    // A unit of 2 turns the ±1 step into ±0.5 at every point.
    a.unitval = 2;
    a.cmdgs_click(1);
    a.cmdgsh_click(1); // step
    a.timsmp_timer();
    for (int n = 0; n <= 255; ++n) ASSERT_EQ(std::fabs(a.wave(n, 1)), 0.5) << n;
}

TEST_F(Generators, PausedTicksDrawNothingButTimeMovesOn) {
    a.cmdgs_click(0);
    // Two paused ticks move the time from 0 to 0.7 s, yet the wave keeps its start zeros.
    a.runpause();
    a.timsmp_timer();
    a.timsmp_timer();
    EXPECT_DOUBLE_EQ(a.gentime[0], 0.7);
    for (int n = 0; n <= 255; ++n) ASSERT_EQ(a.wave(n, 0), 0);
}

TEST_F(Generators, WaitHoldsTheFrame) {
    a.cmdgs_click(0);
    a.trigstate = "wait";
    a.timsmp_timer();
    for (int n = 0; n <= 255; ++n) ASSERT_EQ(a.wave(n, 0), 0);
    EXPECT_DOUBLE_EQ(a.gentime[0], 0.35);
}

// Maps the vstrange position to the timer interval: 0 → 1 ms, 4 → 10, 8 → 100, 18 → 40000. The
// cases are out of order so each setting is checked on its own.
TEST_F(Generators, TimerIntervalFollowsTheFrameTime) {
    const std::pair<int, int> cases[] = {{0, 1}, {8, 100}, {18, 40000}, {4, 10}};
    for (auto [pos, ms] : cases) {
        a.panel.vstrange.setValue(pos);
        a.timsmp_timer();
        EXPECT_EQ(a.panel.timsmp.intervalMs, ms) << pos;
    }
}

// answer is the input box reply, with nullopt meaning Cancel. unit is the unitval expected
// afterwards, and messages is the number of error boxes expected.
struct UnitCase {
    std::optional<std::string> answer;
    double unit;
    int messages;
};
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << (c.answer ? *c.answer : "(Cancel)");
}

class UnitAnswer : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitAnswer, OnlyPositiveNumbersAreTaken) {
    Bench b;
    // A start unit of 3 makes the prompt's default "3", and a refused answer leaves 3 in place.
    b.a.unitval = 3;
    b.host.inputs.push_back(GetParam().answer);
    b.a.cmd_UNIT_click();
    EXPECT_DOUBLE_EQ(b.a.unitval, GetParam().unit);
    ASSERT_EQ(static_cast<int>(b.host.messages.size()), GetParam().messages);
    // The prompt and error texts are literal strings compared exactly.
    EXPECT_EQ(b.host.prompts.at(0), "正規化単位量を入力してください");
    EXPECT_EQ(b.host.inputDefaults.at(0), "3");
    if (GetParam().messages) {
        EXPECT_EQ(b.host.messages[0].text, "不適当な値が入力されました");
        EXPECT_EQ(b.host.messages[0].title, "不適当な値");
        EXPECT_EQ(b.host.messages[0].icon, MessageIcon::Error);
    }
}

// Leading spaces and trailing text are accepted, so "  0.5 volts" gives 0.5. Zero, text, empty
// input, Cancel, nan, inf and 1e999 are dropped without a box. Only "-1" and units small enough to
// overflow a 10 V generator raise the error. For example, 10/5.5e-308 ≈ 1.82e308 exceeds the
// double maximum, while 10/5.6e-308 ≈ 1.79e308 fits.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnitAnswer,
    ::testing::Values(UnitCase{"2.5", 2.5, 0}, UnitCase{"  0.5 volts", 0.5, 0},
                      UnitCase{"-1", 3, 1}, UnitCase{"0", 3, 0}, UnitCase{"abc", 3, 0},
                      UnitCase{"", 3, 0}, UnitCase{std::nullopt, 3, 0}, UnitCase{"1e999", 3, 0},
                      UnitCase{"nan", 3, 0}, UnitCase{"inf", 3, 0}, UnitCase{"1e3", 1000, 0},
                      // Units at which a 10 V generator overflows.
                      UnitCase{"1e-320", 3, 1}, UnitCase{"1e-308", 3, 1},
                      UnitCase{"5.5e-308", 3, 1}, UnitCase{"5.6e-308", 5.6e-308, 0},
                      UnitCase{"1e-160", 1e-160, 0}));

// At the smallest unit the box takes, every waveform at the top of the amplitude ladder still
// gives finite samples; at the largest it refuses, the unit in force stays.
class UnitEdge : public ::testing::TestWithParam<int> {};

TEST_P(UnitEdge, LargestGeneratorStaysFinite) {
    Bench b;
    // The first answer is taken. The second is refused, so the smallest accepted unit stays in
    // force.
    for (const char* answer : {"5.6e-308", "5.5e-308"}) {
        b.host.inputs.push_back(std::string(answer));
        b.a.cmd_UNIT_click();
    }
    ASSERT_EQ(b.a.unitval, 5.6e-308);
    // From 1 V, nine presses reach 10 V and the rest stay at the stop. GetParam then presses shape
    // 0 to 2 times, giving sin, step or saw.
    for (int i = 0; i < 20; ++i) b.a.cmdgvup_click(0);
    ASSERT_EQ(b.a.genamp[0], 10);
    for (int i = 0; i < GetParam(); ++i) b.a.cmdgsh_click(0);
    b.a.cmdgs_click(0);
    double peak = 0;
    for (int tick = 0; tick < 8; ++tick) {
        b.a.timsmp_timer();
        for (int n = 0; n <= b.a.lastpt; ++n) {
            ASSERT_TRUE(std::isfinite(b.a.wave(n, 0))) << b.a.genshape(0) << " " << n;
            peak = std::max(peak, std::abs(b.a.wave(n, 0)));
        }
    }
    // A peak above 1e308 shows the samples really ran near the double limit while every one stayed
    // finite.
    EXPECT_GT(peak, 1e308);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnitEdge, ::testing::Values(0, 1, 2)); // sin, step, saw

} // namespace
} // namespace tavo::test
