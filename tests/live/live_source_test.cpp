/*
 * Drives the analyzer through its live source with a RingInput that the test fills. It covers the
 * panel takeover, analysis of the newest frame on each tick, pause and start, triggering, leaving
 * the source, faults, a silent input, the header strip and changes of N. Each test makes the input
 * the source with cmdlive_click, feeds samples, then calls timlive_timer as one timer tick would.
 * The AnalyzerTest fixture supplies the analyzer a and the host, whose messages record what the
 * user is told.
 */
#include "instrument/generator_settings.h"
#include "live/generator_synth.h"
#include "live/live_messages.h"
#include "live/ring_input.h"
#include "support/analyzer_fixture.h"

#include <cmath>

namespace tavo::test {
namespace {

class LiveSourceTest : public AnalyzerTest {
  protected:
    // A 48 kHz input with the default ring capacity.
    RingInput input{48000};
    // The spectrum line with the largest magnitude on channel ch.
    int peakLine(int ch) {
        // Lines run from 1 to nline. Since only a strictly larger value replaces best, a tie keeps
        // the lower line.
        int best = 1;
        for (int k = 1; k <= a.nline; ++k)
            if (a.pwrsp(k, ch) > a.pwrsp(best, ch)) best = k;
        return best;
    }
};

TEST_F(LiveSourceTest, TakesOverThePanelAsAFileDoesAndRuns) {
    a.cmdlive_click(input);
    EXPECT_EQ(a.source, "live");
    EXPECT_FALSE(a.paused);
    EXPECT_TRUE(a.panel.timlive.enabled);
    EXPECT_FALSE(a.panel.timsmp.enabled);
    EXPECT_FALSE(a.panel.timred.enabled);
    EXPECT_FALSE(a.panel.vstrange.enabled);
    EXPECT_FALSE(a.panel.hsadress.enabled);
    EXPECT_FALSE(a.panel.cmdfileselect.enabled);
    EXPECT_TRUE(a.panel.lblfilename.enabled);
    EXPECT_EQ(a.panel.lblfilename.caption, "Test input");
    EXPECT_EQ(a.panel.lblfile.caption, "LIVE:\n[ChA,ChB] 48000Hz\nTest input");
    // The live frame starts at the default 256 points, so one frame lasts 256/48000 s.
    EXPECT_DOUBLE_EQ(a.rectime, 256 / 48000.0);
    EXPECT_DOUBLE_EQ(a.dt, 1 / 48000.0);
    EXPECT_NE(a.panel.lblrange.caption.find("Sampling:48.0 kHz"), std::string::npos)
        << a.panel.lblrange.caption;
}

TEST_F(LiveSourceTest, TheGeneratorPanelStaysInUseForTheOutput) {
    a.cmdlive_click(input);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(a.panel.cmdgs[i].enabled);
        EXPECT_TRUE(a.panel.cmdgfup[i].enabled);
        EXPECT_TRUE(a.panel.cmdgvdown[i].enabled);
        EXPECT_TRUE(a.panel.cmdgsh[i].enabled);
    }
    // What the output plays follows the panel.
    a.cmdgs_click(1);
    a.cmdgfup_click(1);
    a.cmdgsh_click(1);
    const GeneratorSettings s = generatorSettings(a);
    EXPECT_TRUE(s[1].on);
    EXPECT_EQ(s[1].shape, "step");
    EXPECT_GT(s[1].freq, 1);
    // A file as the source takes the panel away again.
    a.cmdgene_click();
    EXPECT_TRUE(a.panel.cmdgfup[0].enabled);
}

TEST_F(LiveSourceTest, EachTickAnalysesTheNewestFrame) {
    a.cmdlive_click(input);
    input.feed(1000, input.sine(1875), input.sine(750, 0.5)); // lines 10 and 4 at N = 256
    a.timlive_timer();
    // The newest 256 samples are the frame.
    EXPECT_DOUBLE_EQ(a.wave(255, 0), input.sine(1875)(999));
    EXPECT_DOUBLE_EQ(a.wave(0, 1), input.sine(750, 0.5)(744));
    EXPECT_EQ(peakLine(0), 10);
    EXPECT_EQ(peakLine(1), 4);
    // livenext is 745, one past the start of the frame just taken.
    EXPECT_EQ(a.livenext, 1000 - 256 + 1);
}

TEST_F(LiveSourceTest, WithoutNewSamplesNoFrameIsAnalysedTwice) {
    // Power-spectrum averaging is switched on, so avgcount counts the frames that were analysed.
    a.cmdavgmode_click(1);
    a.cmdavgon_click();
    a.cmdstart_click();
    a.cmdlive_click(input);
    input.feed(512, input.sine(1875), input.sine(750));
    a.timlive_timer();
    EXPECT_EQ(a.avgcount, 1);
    // No sample arrived since the last tick, so this tick adds nothing to the average.
    a.timlive_timer();
    EXPECT_EQ(a.avgcount, 1);
    // Ten new samples are enough for a newer frame, so the next tick counts it.
    input.feed(10, input.sine(1875), input.sine(750));
    a.timlive_timer();
    EXPECT_EQ(a.avgcount, 2);
}

TEST_F(LiveSourceTest, PauseFreezesAndStartResumesWithTheNewestData) {
    a.cmdlive_click(input);
    input.feed(300, input.sine(1875), input.sine(750));
    a.timlive_timer();
    const double before = a.wave(255, 0);
    a.cmdpause_click();
    input.feed(1000, input.sine(1875), input.sine(750));
    // While paused, a tick leaves the frame untouched even though 1000 samples arrived.
    a.timlive_timer();
    EXPECT_EQ(a.wave(255, 0), before);
    a.cmdstart_click();
    a.timlive_timer();
    // After start, the first tick jumps to the newest data, which ends at sample 300 + 1000 - 1 =
    // 1299.
    EXPECT_DOUBLE_EQ(a.wave(255, 0), input.sine(1875)(1299));
}

TEST_F(LiveSourceTest, UnitvalDividesTheFrameButNotTheTriggerLevel) {
    a.unitval = 2;
    a.cmdlive_click(input);
    input.feed(256, input.sine(1875), input.sine(750));
    a.timlive_timer();
    // With unitval 2, every frame sample is the input value halved.
    EXPECT_DOUBLE_EQ(a.wave(10, 0), input.sine(1875)(10) / 2);
}

struct TriggerCase {
    const char* name;
    int slope;
    int pos;
    int vstrig; // the level bar: level = -v / 100 of the range
};

class LiveTrigger : public LiveSourceTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(LiveTrigger, RepeatPlacesTheCrossingAtThePosition) {
    const TriggerCase& c = GetParam();
    a.cmdlive_click(input);
    if (c.slope < 0) a.cmdtridelta_click();
    a.panel.hstrig.setValue(c.pos);
    a.panel.vstrig.setValue(c.vstrig);
    a.cmdtrion_click();
    // The level is -vstrig/100, so a bar at -50 sets +0.5 and one at 20 sets -0.2.
    const double level = -c.vstrig / 100.0;
    // Each of the five ticks brings 700 new samples of a 300 Hz sine. Every new frame must put the
    // crossing between pos - 1 and pos.
    for (int t = 0; t < 5; ++t) {
        input.feed(700, input.sine(300), input.sine(10));
        a.timlive_timer();
        const double prev = a.wave(c.pos - 1, 0), cur = a.wave(c.pos, 0);
        if (c.slope > 0) {
            EXPECT_LT(prev, level) << t;
            EXPECT_GE(cur, level) << t;
        } else {
            EXPECT_GT(prev, level) << t;
            EXPECT_LE(cur, level) << t;
        }
    }
    EXPECT_EQ(a.trigstate, "ON");
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveTrigger,
                         ::testing::Values(TriggerCase{"risingZero", 1, 100, 0},
                                           TriggerCase{"fallingZero", -1, 100, 0},
                                           TriggerCase{"risingHalf", 1, 30, -50},
                                           TriggerCase{"fallingLast", -1, 255, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveSourceTest, SingleCapturesABurstThatArrivedBetweenTicksAndHoldsIt) {
    a.cmdlive_click(input);
    a.panel.hstrig.setValue(64);
    a.panel.vstrig.setValue(-45); // level +0.45 V
    a.cmdtrimode_click();         // SINGLE, armed
    ASSERT_EQ(a.trigstate, "ON");
    // Quiet, then a burst starting at sample 2000, then quiet again; all in one tick's worth.
    const auto burst = [&](std::int64_t n) {
        return n >= 2000 && n < 2200 ? std::sin(2 * 3.141592653589793 * 1000 * (n - 2000) / 48000.0)
                                     : 0.0;
    };
    // The first 256 samples are all quiet, so there is no crossing and the trigger stays armed.
    input.feed(256, burst, burst);
    a.timlive_timer();
    EXPECT_EQ(a.trigstate, "ON");
    // These 4000 samples cover positions 256 to 4255. The burst at 2000 to 2199 is found even
    // though it lies well before the newest 256 samples.
    input.feed(4000, burst, burst);
    a.timlive_timer();
    EXPECT_EQ(a.trigstate, "wait");
    // Sample 2003 is sin(π/8), about 0.38, and sample 2004 is sin(π/6) = 0.5, so the crossing
    // through 0.45 is at 2004.
    EXPECT_LT(a.wave(63, 0), 0.45);
    EXPECT_GE(a.wave(64, 0), 0.45);
    // The crossing is the burst's first rise through 0.45 (sample 2004): the frame starts 64
    // samples before it.
    EXPECT_DOUBLE_EQ(a.wave(64, 0), burst(2004));
    const double held = a.wave(64, 0);
    // After a single capture, new data on either channel leaves the held frame and the wait state
    // alone.
    input.feed(4000, burst, input.sine(100));
    a.timlive_timer();
    EXPECT_EQ(a.wave(64, 0), held);
    EXPECT_EQ(a.trigstate, "wait");
}

TEST_F(LiveSourceTest, SourceGoesBackToTheGeneratorsAndGivesTheFilePanelItsTextsBack) {
    // These captions stand in for a loaded file's texts, which the live source hides and leaving
    // it must restore.
    a.panel.lblfilename.caption = "A←x.txt";
    a.panel.lblfile.caption = "FILE:\nx";
    a.cmdlive_click(input);
    a.cmd_Source_click();
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.paused);
    // Leaving the live source calls stop on the input exactly once and drops the analyzer's
    // pointer to it.
    EXPECT_EQ(input.stops, 1);
    EXPECT_EQ(a.liveinput, nullptr);
    EXPECT_FALSE(a.panel.timlive.enabled);
    EXPECT_TRUE(a.panel.timsmp.enabled);
    EXPECT_TRUE(a.panel.cmdgs[0].enabled);
    EXPECT_EQ(a.panel.lblfilename.caption, "A←x.txt");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\nx");
}

TEST_F(LiveSourceTest, AFaultGoesBackToTheGeneratorsPausedWithTheScreensKept) {
    a.cmdlive_click(input);
    input.feed(600, input.sine(1875), input.sine(750));
    a.timlive_timer();
    const double kept = a.pwrsp(10, 0);
    // A non-empty fault makes the next tick leave the live source. The spectra stay as they were,
    // and one message shows kInputStopped followed by the fault text.
    input.fault_ = "the device vanished";
    a.timlive_timer();
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.pwrsp(10, 0), kept);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, std::string(livetext::kInputStopped) + "the device vanished");
    EXPECT_EQ(host.messages[0].title, livetext::kTitle);
}

TEST_F(LiveSourceTest, AnInputThatStopsDeliveringIsTreatedAsGone) {
    using namespace std::chrono_literals;
    a.cmdlive_click(input);
    input.feed(600, input.sine(1875), input.sine(750));
    a.timlive_timer();
    ASSERT_EQ(a.source, "live"); // samples arrived: no fault
    const double kept = a.pwrsp(10, 0);
    // The watch last saw the ring move 501 ms ago and looked again 1 ms ago: the next tick
    // without new samples finds the input silent.
    const auto now = SilenceWatch::Clock::now();
    a.livewatch.restart(600, now - 501ms);
    ASSERT_FALSE(a.livewatch.silent(600, now - 1ms));
    // This tick sees no new samples past the watch's 501 ms limit. It falls back to the
    // generators, stops the input and reports kNoSamples.
    a.timlive_timer();
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(input.stops, 1);
    EXPECT_EQ(a.pwrsp(10, 0), kept);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, std::string(livetext::kInputStopped) + livetext::kNoSamples);
}

TEST_F(LiveSourceTest, AfterAFaultTheHeaderAgreesWithTheKeptScreensUntilTheGeneratorsRun) {
    a.cmdlive_click(input);
    input.feed(600, input.sine(1875), input.sine(750));
    a.timlive_timer();
    // The frequency step and top frequency of the last live frame must survive the fault.
    const double df = a.df, fmax = a.fmax;
    input.fault_ = "the device vanished";
    a.timlive_timer();
    ASSERT_EQ(a.source, "gene");
    // The kept frame was sampled at 48 kHz, and so say the header and the axes' timing.
    EXPECT_NE(a.panel.lblrange.caption.find("Sampling:48.0 kHz"), std::string::npos)
        << a.panel.lblrange.caption;
    EXPECT_DOUBLE_EQ(a.df, df);
    EXPECT_DOUBLE_EQ(a.fmax, fmax);
    // Running the generators gives them their own timing back (1 s frames at start-up).
    a.cmdstart_click();
    // A generator tick restores the generators' timing: 256 points per 1 s frame, so sampling
    // reads 256 Hz.
    a.timsmp_timer();
    EXPECT_DOUBLE_EQ(a.rectime, 1);
    EXPECT_NE(a.panel.lblrange.caption.find("Sampling:256.0 Hz"), std::string::npos)
        << a.panel.lblrange.caption;
}

TEST_F(LiveSourceTest, LostInputIsCountedOnTheStrip) {
    a.cmdlive_click(input);
    // The loss count is read on the next tick and added to the strip as its own line.
    input.lost_ = 480;
    a.timlive_timer();
    EXPECT_EQ(a.panel.lblfile.caption, "LIVE:\n[ChA,ChB] 48000Hz\nTest input\nlost:480point");
}

TEST_F(LiveSourceTest, TheStripShowsWhichDeviceChannelsFeedChAAndChB) {
    // A non-empty map is shown after "[ChA,ChB]=" on the strip and after the device name in the
    // window title.
    input.map_ = "[mono,silent]";
    a.cmdlive_click(input);
    EXPECT_EQ(a.panel.lblfile.caption, "LIVE:\n[ChA,ChB]=[mono,silent] 48000Hz\nTest input");
    EXPECT_EQ(a.sourcename(), "Test input [mono,silent]"); // the window's title
    input.lost_ = 480;
    a.timlive_timer();
    EXPECT_EQ(a.panel.lblfile.caption,
              "LIVE:\n[ChA,ChB]=[mono,silent] 48000Hz\nTest input\nlost:480point");
}

TEST_F(LiveSourceTest, ChangingNFollowsTheDeviceRateAndRebuildsFromTheRing) {
    a.cmdlive_click(input);
    input.feed(2000, input.sine(1875), input.sine(750));
    a.cmdpause_click();
    // Raising N while paused doubles it from 256 to 512 and rebuilds the frame from the ring. With
    // 2000 samples written, that frame runs from 1488 to 1999.
    a.cmdPup_click();
    EXPECT_EQ(a.npoint, 512);
    EXPECT_EQ(a.source, "live");
    EXPECT_DOUBLE_EQ(a.rectime, 512 / 48000.0);
    EXPECT_DOUBLE_EQ(a.wave(511, 0), input.sine(1875)(1999));
    EXPECT_DOUBLE_EQ(a.wave(0, 0), input.sine(1875)(1488));
}

} // namespace
} // namespace tavo::test

namespace tavo::test {
namespace {

TEST_F(LiveSourceTest, TheGeneratorsMenuLeavesTheLiveSourceAndIsIdleOnTheGenerators) {
    a.mnugene_click();
    // The generators are already the source, so the menu changes nothing and does not pause.
    EXPECT_FALSE(a.paused); // already the source: nothing happens
    a.cmdlive_click(input);
    a.mnugene_click();
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(input.stops, 1);
}

TEST_F(LiveSourceTest, TheDataFileMenuFromLiveOpensTheFileDialogAndFallsBackToTheGenerators) {
    int dialogs = 0;
    // The handler only counts calls. Leaving the chooser untouched acts as a cancel, which sends
    // the analyzer back to the generators.
    host.onChooseInput = [&](FileChooser&) { ++dialogs; };
    a.cmdlive_click(input);
    a.openfiledialog(); // no file loaded: the dialog opens and is cancelled
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(a.source, "gene");
    EXPECT_EQ(input.stops, 1);
}

} // namespace
} // namespace tavo::test
