/*
 * Tests the pause and start buttons. Pause toggles paused and swaps the start and pause lamps.
 * Pause refuses with a beep to resume an average that has reached its count, but start resumes in
 * every case.
 */
#include "support/analyzer_fixture.h"

namespace tavo::test {
namespace {

using RunControl = AnalyzerTest;

TEST_F(RunControl, PauseTogglesAndLampsSwap) {
    a.cmdpause_click();
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.panel.ledstart.colour, colours::lampOff);
    EXPECT_EQ(a.panel.ledpause.colour, colours::lampOn);
    a.cmdpause_click();
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(a.panel.ledstart.colour, colours::lampOn);
    EXPECT_EQ(a.panel.ledpause.colour, colours::lampOff);
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(RunControl, PauseRefusesToResumeACompletedAverage) {
    a.avgon = true;
    a.avgcount = 16;
    // runpause pauses first. With avgon set, a count of 16 counts as complete, so the pause press
    // beeps and stays paused, while at 15 the same press resumes.
    a.runpause();
    a.cmdpause_click();
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(host.beeps, 1);
    // An average that is not complete resumes.
    a.avgcount = 15;
    a.cmdpause_click();
    EXPECT_FALSE(a.paused);
}

TEST_F(RunControl, StartAlwaysResumes) {
    a.avgon = true;
    a.avgcount = 16;
    a.runpause();
    a.cmdstart_click();
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(a.panel.ledstart.colour, colours::lampOn);
    EXPECT_EQ(host.beeps, 0);
}

} // namespace
} // namespace tavo::test
