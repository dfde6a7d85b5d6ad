#include "analysis/spectral_support.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <ostream>

namespace tavo::test {
namespace {

class Averaging : public AnalyzerTest {
  protected:
    // Chooses the mode (0 TIME, 1 pwr sp, 2 Fourier) and the count, switches averaging on and
    // starts a fresh average.
    void startAveraging(int mode, int count) {
        a.cmdavgmode_click(mode);
        a.panel.hsavg.setValue(count);
        a.cmdavgon_click();
        a.cmdstart_click();
    }
    // One frame of a cosine of the given amplitude on line 10 of ChA and noise-free zero on ChB.
    void analyseCosine(double amplitude) {
        fillChannel(a, 0, [&](int n) { return amplitude * cosineAt(n, 10, a.npoint); });
        fillChannel(a, 1, [](int) { return 0.0; });
        a.analyseframe();
    }
};

TEST_F(Averaging, StartUpLabelAndState) {
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : TIME 0/16");
    EXPECT_EQ(a.avglabel(), "AVG : TIME 0/16");
    EXPECT_FALSE(a.avgon);
    EXPECT_EQ(a.panel.cmdavgon.back, colours::toggleOff);
}

// Line 10 holds 1 + 0j in the first frame and -1 + 0j in the second.
struct OppositeFrames {
    int mode;
    const char* name;
    double specre, pwrsp, crsre;
};

class AveragingOppositeFrames : public Averaging,
                                public ::testing::WithParamInterface<OppositeFrames> {};

TEST_P(AveragingOppositeFrames, AverageTheChosenQuantity) {
    const auto& c = GetParam();
    startAveraging(c.mode, 16);
    fillChannel(a, 1, [&](int n) { return cosineAt(n, 10, a.npoint); });
    fillChannel(a, 0, [&](int n) { return cosineAt(n, 10, a.npoint); });
    a.analyseframe();
    fillChannel(a, 0, [&](int n) { return -cosineAt(n, 10, a.npoint); });
    fillChannel(a, 1, [&](int n) { return cosineAt(n, 10, a.npoint); });
    a.analyseframe();
    EXPECT_NEAR(a.specre(10, 0), c.specre, 1e-9);
    EXPECT_NEAR(a.pwrsp(10, 0), c.pwrsp, 1e-9);
    // ChB is the same in both frames, so its power is 1 in every mode.
    EXPECT_NEAR(a.pwrsp(10, 1), 1, 1e-9);
    EXPECT_NEAR(a.crsre(10), c.crsre, 1e-9);
    EXPECT_EQ(a.avgcount, 2);
    EXPECT_EQ(a.panel.lblavg.caption, std::string("AVG : ") + c.name + " 2/16");
    EXPECT_FALSE(a.paused);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AveragingOppositeFrames,
    ::testing::Values(OppositeFrames{0, "TIME", 0, 0, 0}, // the frames cancel in time
                      OppositeFrames{1, "pwr sp", -1, 1,
                                     0}, // powers average, spectra are the last frame's
                      OppositeFrames{2, "Fourier", 0, 0, 0})); // the vectors cancel

TEST_F(Averaging, TimeModeReplacesTheFrameByTheMean) {
    startAveraging(0, 16);
    fillChannel(a, 0, [](int n) { return n; });
    fillChannel(a, 1, [](int) { return 4.0; });
    a.analyseframe();
    fillChannel(a, 0, [](int n) { return 3.0 * n; });
    fillChannel(a, 1, [](int) { return 0.0; });
    a.analyseframe();
    EXPECT_DOUBLE_EQ(a.wave(100, 0), 200);
    EXPECT_DOUBLE_EQ(a.wave(7, 1), 2);
    EXPECT_DOUBLE_EQ(a.avgwave(100, 0), 200);
    EXPECT_NEAR(a.specre(0, 1), 2, 1e-12);
}

// Every buffer holds rubbish before the reset's first frame: that frame alone is the average.
TEST_F(Averaging, FirstFrameAfterAResetHasWeightOne) {
    for (int mode = 0; mode < 3; ++mode) {
        startAveraging(mode, 16);
        a.avgwave.fill(7);
        a.avgre.fill(7);
        a.avgim.fill(-7);
        a.avgpwr.fill(7);
        for (int k = 0; k <= a.nline; ++k) a.avgcrsre(k) = a.avgcrsim(k) = 7;
        analyseCosine(0.5);
        EXPECT_NEAR(a.wave(0, 0), 0.5, 1e-12) << "mode " << mode;
        EXPECT_NEAR(a.specre(10, 0), 0.5, 1e-9) << "mode " << mode;
        EXPECT_NEAR(a.specim(3, 0), 0, 1e-9) << "mode " << mode;
        EXPECT_NEAR(a.pwrsp(10, 0), 0.25, 1e-9) << "mode " << mode;
        EXPECT_NEAR(a.pwrsp(3, 1), 0, 1e-9) << "mode " << mode;
        EXPECT_NEAR(a.crsim(3), 0, 1e-9) << "mode " << mode;
    }
}

TEST_F(Averaging, ResetClearsEveryBufferAndTheCount) {
    startAveraging(1, 16);
    analyseCosine(1);
    analyseCosine(1);
    a.avgwave.fill(3);
    a.cmdavgreset_click();
    EXPECT_EQ(a.avgcount, 0);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : pwr sp 0/16");
    EXPECT_EQ(a.avgwave(5, 1), 0);
    EXPECT_EQ(a.avgpwr(10, 0), 0);
    EXPECT_EQ(a.avgcrsre(10), 0);
    EXPECT_FALSE(a.paused); // the reset neither pauses nor resumes
}

TEST_F(Averaging, ModeButtonsChooseAndReset) {
    startAveraging(0, 16);
    analyseCosine(1);
    a.cmdavgmode_click(2);
    EXPECT_EQ(a.avgmode, "Fourier");
    EXPECT_EQ(a.avgcount, 0);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : Fourier 0/16");
}

TEST_F(Averaging, OnButtonPausesAndKeepsTheCount) {
    a.cmdavgon_click();
    EXPECT_TRUE(a.avgon);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.panel.cmdavgon.back, colours::toggleOn);
    a.cmdstart_click();
    analyseCosine(1);
    analyseCosine(1);
    a.cmdavgon_click();
    EXPECT_FALSE(a.avgon);
    EXPECT_FALSE(a.paused); // switching off changes nothing else
    EXPECT_EQ(a.panel.cmdavgon.back, colours::toggleOff);
    analyseCosine(1);
    EXPECT_EQ(a.avgcount, 2);
    a.cmdavgon_click();
    EXPECT_TRUE(a.paused);
    a.cmdpause_click(); // continues the same average
    EXPECT_FALSE(a.paused);
    analyseCosine(1);
    EXPECT_EQ(a.avgcount, 3);
}

TEST_F(Averaging, PausedFramesAreAnalysedRawWithoutTouchingTheAverage) {
    startAveraging(2, 16);
    analyseCosine(1);
    a.runpause();
    analyseCosine(-3);
    EXPECT_EQ(a.avgcount, 1);
    EXPECT_NEAR(a.specre(10, 0), -3, 1e-9);
    EXPECT_NEAR(a.avgre(10, 0), 1, 1e-9);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : Fourier 1/16");
}

TEST_F(Averaging, ReachingTheCountPausesWithABeep) {
    startAveraging(2, 3);
    for (int i = 0; i < 2; ++i) analyseCosine(1);
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(host.beeps, 0);
    analyseCosine(1);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : Fourier 3/3");
    // The complete average refuses PAUSE, and START begins a new one.
    a.cmdpause_click();
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 2);
    a.cmdstart_click();
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(a.avgcount, 0);
}

// The generator cycle end to end: four frames of an unsynchronised 1 V sine, then the stop.
TEST_F(Averaging, GeneratorFramesAverageInTimeUntilTheCount) {
    a.cmdgs_click(0);
    startAveraging(0, 4);
    std::vector<double> mean(256, 0.0);
    for (int f = 0; f < 4; ++f) {
        const double t = a.gentime[0];
        for (int n = 0; n <= 255; ++n)
            mean[static_cast<std::size_t>(n)] += std::sin(kTwoPi * (t - a.dt * (255 - n))) / 4;
        a.timsmp_timer();
    }
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : TIME 4/4");
    double peak = 0;
    for (int n = 0; n <= 255; ++n) {
        ASSERT_NEAR(a.wave(n, 0), mean[static_cast<std::size_t>(n)], 1e-12) << n;
        peak = std::max(peak, std::abs(a.wave(n, 0)));
    }
    EXPECT_LT(peak, 0.9);
    // Paused: the next tick makes no frame.
    a.timsmp_timer();
    EXPECT_EQ(a.avgcount, 4);
    EXPECT_DOUBLE_EQ(a.wave(10, 0), mean[10]);
}

TEST_F(Averaging, SamplingTickAnalysesEveryFrame) {
    a.cmdgs_click(1);
    a.timsmp_timer();
    // A 1 Hz sine in a 1 s frame lies on line 1.
    EXPECT_NEAR(a.pwrsp(1, 1), 1, 1e-7);
    EXPECT_NEAR(a.pwrsp(1, 0), 0, 1e-12);
}

TEST_F(Averaging, CountLoweredBelowTheFramesAveragedSnapsBack) {
    startAveraging(0, 16);
    for (int i = 0; i < 5; ++i) analyseCosine(1);
    a.panel.hsavg.setValue(3);
    EXPECT_EQ(a.panel.hsavg.value(), 5);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : TIME 5/5");
    // Raising it again is accepted and only relabels.
    a.panel.hsavg.setValue(8);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : TIME 5/8");
}

// Past the bar's maximum the bar cannot snap back far enough; it refuses once all the same.
TEST_F(Averaging, CountBeyondTheBarMaximumRefusesOnce) {
    startAveraging(0, 16);
    a.avgcount = 300;
    a.panel.hsavg.setValue(10);
    EXPECT_EQ(a.panel.hsavg.value(), 256);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : TIME 300/256");
}

// "Count reached" is avgcount at or past the count: a count set to the frames already
// averaged is passed by the next frame, which completes the average.
struct CountCase {
    int framesBefore;    // frames averaged before the count is set
    int count;           // the count then set (never below the frames: that snaps back)
    int framesAfter;     // frames offered afterwards
    const char* label;   // the label after the last frame
    bool completeBefore; // whether the last of framesBefore already completed it
};
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.framesBefore << " frames, count " << c.count;
}

class AveragingCountReached : public Averaging, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AveragingCountReached, StopsAtOrPastTheCount) {
    const CountCase& c = GetParam();
    startAveraging(0, 16);
    for (int i = 0; i < c.framesBefore; ++i) analyseCosine(1);
    a.panel.hsavg.setValue(c.count);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_FALSE(a.paused);
    for (int i = 0; i < c.framesAfter; ++i) analyseCosine(1);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, c.label);
    // Held: further frames are analyzed raw and leave the count alone.
    analyseCosine(1);
    EXPECT_EQ(a.panel.lblavg.caption, c.label);
    // The complete average refuses PAUSE.
    a.cmdpause_click();
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, AveragingCountReached,
                         ::testing::Values(CountCase{5, 5, 1, "AVG : TIME 6/5", false},
                                           CountCase{5, 6, 1, "AVG : TIME 6/6", false},
                                           CountCase{0, 1, 1, "AVG : TIME 1/1", false},
                                           CountCase{3, 8, 5, "AVG : TIME 8/8", false}));

struct ResumeCase {
    double avgcount;
    int count;
    bool refused;
};
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.avgcount << "/" << c.count;
}

class AveragingResumeRule : public Averaging, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(AveragingResumeRule, PauseRefusesAtOrPastTheCount) {
    const ResumeCase& c = GetParam();
    a.panel.hsavg.setValue(c.count);
    a.cmdavgon_click(); // pauses
    a.avgcount = c.avgcount;
    a.cmdpause_click();
    EXPECT_EQ(a.paused, c.refused);
    EXPECT_EQ(host.beeps, c.refused ? 1 : 0);
    EXPECT_EQ(a.panel.ledstart.colour, c.refused ? colours::lampOff : colours::lampOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, AveragingResumeRule,
                         ::testing::Values(ResumeCase{4, 5, false}, ResumeCase{5, 5, true},
                                           ResumeCase{7, 5, true}, ResumeCase{300, 256, true},
                                           ResumeCase{0, 1, false}));

// Averaging switched off: neither the frame step nor PAUSE looks at the count.
TEST_F(Averaging, CountPassedWithAveragingOffDoesNotHold) {
    a.panel.hsavg.setValue(2);
    a.avgcount = 5;
    a.runpause();
    a.cmdpause_click();
    EXPECT_FALSE(a.paused);
    analyseCosine(1);
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(host.beeps, 0);
}

// framesetup re-creates the averaging buffers empty, so the average starts again: count 0,
// label, then a full count of frames of full weight. avgon and paused stay as they were.
struct NStepCase {
    int mode;  // 0 TIME, 1 pwr sp, 2 Fourier
    bool up;   // N button
    bool held; // paused by PAUSE before the step
};
void PrintTo(const NStepCase& c, std::ostream* os) {
    *os << "mode " << c.mode << (c.up ? " up" : " down") << (c.held ? " held" : " counting");
}

class AveragingNStep : public Averaging, public ::testing::WithParamInterface<NStepCase> {};

TEST_P(AveragingNStep, RestartsTheCount) {
    const NStepCase& c = GetParam();
    startAveraging(c.mode, 4);
    for (int i = 0; i < 2; ++i) analyseCosine(1);
    if (c.held) a.cmdpause_click();
    if (c.up)
        a.cmdPup_click();
    else
        a.cmdPdown_click();
    ASSERT_EQ(a.npoint, c.up ? 512 : 1024);
    EXPECT_EQ(a.avgcount, 0);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : " + a.avgmode + " 0/4");
    EXPECT_TRUE(a.avgon);
    EXPECT_EQ(a.paused, c.held);
    EXPECT_EQ(host.beeps, 0);
    if (c.held) a.cmdpause_click(); // continues: nothing is complete
    ASSERT_FALSE(a.paused);
    for (int i = 0; i < 3; ++i) analyseCosine(1);
    EXPECT_FALSE(a.paused);
    analyseCosine(1);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : " + a.avgmode + " 4/4");
    // Four frames of a 1 V cosine average to that cosine, not to a scaled-down one.
    EXPECT_NEAR(a.wave(0, 0), 1, 1e-12);
    EXPECT_NEAR(a.specre(10, 0), 1, 1e-9);
    EXPECT_NEAR(a.pwrsp(10, 0), 1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, AveragingNStep,
                         ::testing::Values(NStepCase{0, true, false}, NStepCase{1, true, false},
                                           NStepCase{2, true, false}, NStepCase{0, false, false},
                                           NStepCase{1, true, true}, NStepCase{2, false, true}));

// The generator cycle end to end: a 1 V, 1 Hz sine averaged in power, with a step of N in the
// middle of the count. Its power on line 1 is 1 whatever phase each frame catches, so the
// complete average must read 1 (it read 0.5 when the count ran on against emptied buffers).
TEST_F(Averaging, GeneratorAverageAcrossAnNStepKeepsItsLevel) {
    a.cmdgs_click(0);
    a.cmdavgmode_click(1); // pwr sp: the power of a sine does not depend on its phase
    a.panel.hsavg.setValue(4);
    a.cmdavgon_click();
    a.cmdstart_click();
    a.timsmp_timer();
    a.timsmp_timer();
    a.cmdPup_click();
    for (int i = 0; i < 4; ++i) a.timsmp_timer();
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : pwr sp 4/4");
    EXPECT_NEAR(a.pwrsp(1, 0), 1, 1e-6);
}

} // namespace
} // namespace tavo::test
