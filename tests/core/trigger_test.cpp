#include "support/analyzer_fixture.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

class Trigger : public AnalyzerTest {
  protected:
    // Generator A on with the given shape, trigger at point `pos`, level `v` on the bar.
    void armGenerator(const std::string& shape, int pos, int v = 0) {
        a.cmdgs_click(0);
        while (a.genshape(0) != shape) a.cmdgsh_click(0);
        a.panel.hstrig.setValue(pos);
        a.panel.vstrig.setValue(v);
        a.cmdtrion_click();
    }
    // The frame the sampling cycle would build at the current generator time, undivided.
    double generatorSample(int n) const {
        return a.genamp[0] *
               a.genfunction(0)(a.genomega[0] * (a.gentime[0] - a.dt * (a.lastpt - n)));
    }
};

struct CrossingCase {
    const char* shape;
    int slope;
};
void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.shape << (c.slope > 0 ? " rising" : " falling");
}

class TriggerCrossing : public Trigger, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(TriggerCrossing, EveryRepeatFrameHasItsCrossingAtTheTriggerPoint) {
    const CrossingCase c = GetParam();
    armGenerator(c.shape, 100);
    if (c.slope < 0) a.cmdtridelta_click();
    for (int frame = 0; frame < 4; ++frame) {
        const double before = a.gentime[0];
        a.timsmp_timer();
        ASSERT_EQ(a.trigstate, "ON");
        // The search moved between 1 and N + 1 sampling steps, then the tick added 0.35 s.
        const double steps = (a.gentime[0] - before - 0.35) / a.dt;
        EXPECT_GE(steps, 1 - 1e-6);
        EXPECT_LE(steps, a.npoint + 1 + 1e-6);
        EXPECT_DOUBLE_EQ(a.gentime[0], a.gentime[1]);
        const double prev = a.wave(99, 0);
        const double cur = a.wave(100, 0);
        if (c.slope > 0) {
            EXPECT_LT(prev, 0) << "frame " << frame;
            EXPECT_GE(cur, 0) << "frame " << frame;
        } else {
            EXPECT_GT(prev, 0) << "frame " << frame;
            EXPECT_LE(cur, 0) << "frame " << frame;
        }
        if (std::string(c.shape) == "step") {
            // The jump of the square wave lies exactly between the two points.
            EXPECT_EQ(prev, -c.slope);
            EXPECT_EQ(cur, c.slope);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerCrossing,
                         ::testing::Values(CrossingCase{"sin", 1}, CrossingCase{"sin", -1},
                                           CrossingCase{"step", 1}, CrossingCase{"step", -1},
                                           CrossingCase{"saw", 1}));

TEST_F(Trigger, SearchStopsAtTheFirstCrossing) {
    armGenerator("sin", 100);
    ASSERT_TRUE(a.trigseekgen());
    // One step back the two trigger samples did not yet straddle the level.
    a.gentime[0] -= a.dt;
    EXPECT_FALSE(generatorSample(99) < 0 && generatorSample(100) >= 0);
    a.gentime[0] += a.dt;
    EXPECT_LT(generatorSample(99), 0);
    EXPECT_GE(generatorSample(100), 0);
}

TEST_F(Trigger, ComparesTheUndividedSignalWithTheLevel) {
    a.unitval = 2;
    armGenerator("sin", 100, -75); // level 0.75 of the 1 V range
    EXPECT_DOUBLE_EQ(a.triglevel, 0.75);
    a.timsmp_timer();
    // The frame holds ±0.5, yet the crossing of 0.75 V sits at point 100.
    EXPECT_LT(a.wave(99, 0) * 2, 0.75);
    EXPECT_GE(a.wave(100, 0) * 2, 0.75);
    for (int n = 0; n <= a.lastpt; ++n) EXPECT_LE(std::fabs(a.wave(n, 0)), 0.5);
}

TEST_F(Trigger, LevelScalesWithTheTriggerChannelsRange) {
    a.vrange[1] = 0.5;
    a.cmdgs_click(1);
    a.cmdtrich_click();
    a.panel.hstrig.setValue(40);
    a.panel.vstrig.setValue(-50); // 0.5 × 0.5 V = 0.25 V
    a.cmdtrion_click();
    a.timsmp_timer();
    EXPECT_LT(a.wave(39, 1), 0.25);
    EXPECT_GE(a.wave(40, 1), 0.25);
}

struct FailingCase {
    const char* name;
    bool powerOn;
    double amp;
    int v; // level bar
};
void PrintTo(const FailingCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerFailing : public Trigger, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(TriggerFailing, FailedSearchEndsTheTickAfterOneFrameOfSteps) {
    const FailingCase c = GetParam();
    if (c.powerOn) a.cmdgs_click(0);
    a.genamp[0] = c.amp;
    a.panel.vstrig.setValue(c.v);
    a.cmdtrion_click();
    a.wave(7, 0) = 42; // a frame that must survive the tick
    const double before = a.gentime[1];
    a.timsmp_timer();
    EXPECT_EQ(a.wave(7, 0), 42);
    EXPECT_EQ(a.trigstate, "ON");
    // N + 1 steps of dt for both generators, and no 0.35 s advance.
    EXPECT_NEAR(a.gentime[1] - before, (a.npoint + 1) * a.dt, 1e-9);
    EXPECT_DOUBLE_EQ(a.gentime[0], a.gentime[1]);
}

INSTANTIATE_TEST_SUITE_P(Causes, TriggerFailing,
                         ::testing::Values(FailingCase{"GeneratorOff", false, 1, 0},
                                           FailingCase{"GeneratorOffNegativeLevel", false, 1, 50},
                                           FailingCase{"LevelAboveAmplitude", true, 0.5, -100}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- File search ------------------------------------------------------------------------

struct FileCase {
    const char* name;
    int last;  // F
    int spike; // the one file point that differs from all others
    int slope; // +1: data -1 with a +1 spike (one rising edge), -1: the opposite
    int trigpos;
    int start; // fileaddr before the search
    bool found;
    int addr; // fileaddr after the search
};
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerFile : public Trigger, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TriggerFile, StepsTheAddressToTheCrossing) {
    const FileCase c = GetParam();
    a.filelast = static_cast<std::int16_t>(c.last);
    a.filedata.redim(0, c.last, 0, 1);
    for (int n = 0; n <= c.last; ++n) {
        a.filedata(n, 0) = n == c.spike ? c.slope : -c.slope;
        a.filedata(n, 1) = 0; // ChB never crosses
    }
    if (c.slope < 0) a.cmdtridelta_click();
    a.panel.hstrig.setValue(c.trigpos);
    a.fileaddr = c.start;
    EXPECT_EQ(a.trigseekfile(), c.found);
    EXPECT_EQ(a.fileaddr, c.addr);
    if (c.found) {
        // Point trigpos of the frame at fileaddr is the crossing.
        const int cur = (a.fileaddr + c.trigpos) % (c.last + 1);
        EXPECT_EQ(cur, c.spike);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wraps, TriggerFile,
    ::testing::Values(
        // trigpos 0: prev is the last point of the file, and fileaddr = F steps to 0 first.
        FileCase{"PrevIsLastPointAtTrigpos0", 299, 0, 1, 0, 299, true, 0},
        FileCase{"FallingAtStart", 299, 0, -1, 0, 299, true, 0},
        FileCase{"CurIndexWrapsPastTheEnd", 299, 50, 1, 100, 200, true, 250},
        FileCase{"CrossingAtTheFileStart", 299, 0, 1, 100, 150, true, 200},
        FileCase{"NoWrap", 299, 120, 1, 100, 0, true, 20},
        // A crossing more than N + 1 points ahead is not reached: N + 1 points are passed.
        FileCase{"FailsAfterNPlusOnePoints", 299, 0, 1, 0, 10, false, 267},
        FileCase{"FailingSearchWrapsTheAddress", 299, 190, 1, 0, 200, false, 157},
        FileCase{"AddressLeftBeyondTheFile", 299, 10, 1, 0, 305, true, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trigger, FileSearchGoesOnFromWhereTheLastOneStopped) {
    a.filelast = 299;
    a.filedata.redim(0, 299, 0, 1);
    for (int n = 0; n <= 299; ++n) a.filedata(n, 0) = n == 0 ? 1 : -1;
    a.fileaddr = 10;
    EXPECT_FALSE(a.trigseekfile());
    EXPECT_EQ(a.fileaddr, 267);
    EXPECT_TRUE(a.trigseekfile());
    EXPECT_EQ(a.fileaddr, 0);
}

TEST_F(Trigger, FileSearchWithoutDataFails) {
    a.filelast = 299; // no data behind it
    a.fileaddr = 5;
    EXPECT_FALSE(a.trigseekfile());
    a.filedata.redim(0, 99, 0, 1); // shorter than filelast says
    EXPECT_FALSE(a.trigseekfile());
    a.filelast = 99;
    a.filedata.redim(0, 99, 0, 0); // one column only, ChB asked for
    a.cmdtrich_click();
    EXPECT_FALSE(a.trigseekfile());
}

// ---- Modes and states ---------------------------------------------------------------------

TEST_F(Trigger, SingleCapturesOneFrameAndHoldsIt) {
    armGenerator("sin", 100);
    a.cmdtrion_click(); // back off, so Mode arms it
    a.cmdtrimode_click();
    ASSERT_EQ(a.trigmode, "SINGLE");
    ASSERT_EQ(a.trigstate, "ON");
    a.timsmp_timer();
    EXPECT_EQ(a.trigstate, "wait");
    EXPECT_EQ(a.panel.cmdtrion.back, colours::toggleOn); // still orange while waiting
    const std::vector<double> held(a.wave.column(0), a.wave.column(0) + a.npoint);
    const double time = a.gentime[0];
    for (int tick = 0; tick < 3; ++tick) a.timsmp_timer();
    EXPECT_EQ(std::vector<double>(a.wave.column(0), a.wave.column(0) + a.npoint), held);
    EXPECT_NEAR(a.gentime[0], time + 3 * 0.35, 1e-9);
    // A new capture takes two presses: wait -> OFF -> ON.
    a.cmdtrion_click();
    EXPECT_EQ(a.trigstate, "OFF");
    EXPECT_EQ(a.panel.cmdtrion.back, colours::toggleOff);
    a.cmdtrion_click();
    EXPECT_EQ(a.trigstate, "ON");
    a.timsmp_timer();
    EXPECT_EQ(a.trigstate, "wait");
    EXPECT_LT(a.wave(99, 0), 0);
    EXPECT_GE(a.wave(100, 0), 0);
}

TEST_F(Trigger, OneShotTriggersOnceThenRunsFree) {
    armGenerator("sin", 100);
    a.cmdtrimode_click(); // ON: only the mode changes
    a.cmdtrimode_click();
    ASSERT_EQ(a.trigmode, "ONEshot");
    ASSERT_EQ(a.trigstate, "ON");
    a.timsmp_timer();
    EXPECT_EQ(a.trigstate, "OFF");
    EXPECT_EQ(a.panel.cmdtrion.back, colours::toggleOff);
    EXPECT_LT(a.wave(99, 0), 0);
    EXPECT_GE(a.wave(100, 0), 0);
    // Free running: the next frame ends exactly at the generator time, no search.
    const double time = a.gentime[0];
    a.timsmp_timer();
    EXPECT_DOUBLE_EQ(a.gentime[0], time + 0.35);
    EXPECT_DOUBLE_EQ(a.wave(a.lastpt, 0), std::sin(a.genomega[0] * time));
}

struct ModeCase {
    const char* from;
    const char* state;
    const char* mode;
    const char* stateAfter;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.from << " while " << c.state;
}

class TriggerMode : public Trigger, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TriggerMode, ModeStepsAndArmsOrReleases) {
    const ModeCase c = GetParam();
    a.trigmode = c.from;
    a.trigstate = c.state;
    a.cmdtrimode_click();
    EXPECT_EQ(a.trigmode, c.mode);
    EXPECT_EQ(a.panel.lbltrig[5].caption, c.mode);
    EXPECT_EQ(a.trigstate, c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(States, TriggerMode,
                         ::testing::Values(ModeCase{"REPEAT", "OFF", "SINGLE", "ON"},
                                           ModeCase{"SINGLE", "ON", "ONEshot", "ON"},
                                           ModeCase{"ONEshot", "ON", "REPEAT", "ON"},
                                           ModeCase{"other", "ON", "REPEAT", "ON"},
                                           ModeCase{"SINGLE", "wait", "ONEshot", "OFF"}));

TEST_F(Trigger, OnButtonTogglesWithItsColours) {
    EXPECT_EQ(a.panel.cmdtrion.back, colours::windowFace);
    a.cmdtrion_click();
    EXPECT_EQ(a.trigstate, "ON");
    EXPECT_EQ(a.panel.cmdtrion.back, colours::toggleOn);
    a.cmdtrion_click();
    EXPECT_EQ(a.trigstate, "OFF");
    EXPECT_EQ(a.panel.cmdtrion.back, colours::toggleOff);
}

// ---- Panel labels and the cross-hair --------------------------------------------------------

TEST_F(Trigger, StartLabels) {
    const char* const start[6] = {"Trig :", "X=0point", "Y=0%", "+delta", "ChA", "REPEAT"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(a.panel.lbltrig[i].caption, start[i]);
}

TEST_F(Trigger, SlopeAndChannelLabels) {
    a.cmdtridelta_click();
    EXPECT_EQ(a.trigslope, -1);
    EXPECT_EQ(a.panel.lbltrig[3].caption, "-delta");
    a.cmdtridelta_click();
    EXPECT_EQ(a.trigslope, 1);
    EXPECT_EQ(a.panel.lbltrig[3].caption, "+delta");
    a.cmdtrich_click();
    EXPECT_EQ(a.trigch, 1);
    EXPECT_EQ(a.panel.lbltrig[4].caption, "ChB");
    a.cmdtrich_click();
    EXPECT_EQ(a.trigch, 0);
    EXPECT_EQ(a.panel.lbltrig[4].caption, "ChA");
}

struct LevelCase {
    int v;
    double level;
    const char* caption;
    double y; // linety with ycentre 751
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "bar " << c.v;
}

class TriggerLevel : public Trigger, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TriggerLevel, LevelBarSetsLevelLabelAndLine) {
    const LevelCase c = GetParam();
    a.panel.vstrig.setValue(c.v);
    EXPECT_DOUBLE_EQ(a.triglevel, c.level);
    EXPECT_EQ(a.panel.lbltrig[2].caption, c.caption);
    for (const auto& line : a.panel.linety) {
        EXPECT_DOUBLE_EQ(line.y1, c.y);
        EXPECT_DOUBLE_EQ(line.y2, c.y);
        EXPECT_EQ(line.x2, 4680);
    }
}

INSTANTIATE_TEST_SUITE_P(Bar, TriggerLevel,
                         ::testing::Values(LevelCase{-100, 1, "Y=100%", 0},
                                           LevelCase{100, -1, "Y=-100%", 1502},
                                           LevelCase{-7, 0.07, "Y=7%", 751 - 751 * 0.07},
                                           LevelCase{50, -0.5, "Y=-50%", 1126.5}));

TEST_F(Trigger, PositionBarSetsPositionLabelAndLine) {
    a.panel.hstrig.setValue(100);
    EXPECT_EQ(a.trigpos, 100);
    EXPECT_EQ(a.panel.lbltrig[1].caption, "X=-100point");
    for (const auto& line : a.panel.linetx) {
        EXPECT_DOUBLE_EQ(line.x1, 100 * a.xstep);
        EXPECT_DOUBLE_EQ(line.x2, 100 * a.xstep);
        EXPECT_EQ(line.y2, 4000);
    }
    // A new N puts the position back to 0.
    a.cmdPup_click();
    EXPECT_EQ(a.trigpos, 0);
    EXPECT_EQ(a.panel.hstrig.max(), 511);
    EXPECT_EQ(a.panel.lbltrig[1].caption, "X=0point");
}

TEST_F(Trigger, CrossHairFollowsTheTriggerChannelsTimeScreen) {
    auto shown = [&](std::size_t s) {
        EXPECT_EQ(a.panel.linetx[s].visible, a.panel.linety[s].visible);
        return a.panel.linetx[s].visible;
    };
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    a.panel.hstrig.setValue(30);
    a.panel.vstrig.setValue(-20);
    a.cmdtriline_click();
    EXPECT_TRUE(a.trigline);
    EXPECT_TRUE(shown(0)); // TIME ChA
    EXPECT_FALSE(shown(1));
    EXPECT_DOUBLE_EQ(a.panel.linetx[0].x1, 30 * a.xstep);
    EXPECT_DOUBLE_EQ(a.panel.linety[0].y1, 751 - 751 * 0.2);
    a.cmdtrich_click();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1)); // TIME ChB
    // A screen that does not show time hides the cross-hair.
    a.dispmode[1] = "SPEC";
    a.triglines();
    EXPECT_FALSE(shown(1));
    a.dispmode[1] = "TIME";
    a.cmdtriline_click();
    EXPECT_FALSE(a.trigline);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
}

} // namespace
} // namespace tavo::test
