/*
 * Checks the analyzer and panel straight after the fixture builds them. The state is a 256-point
 * frame in Fast mode with the generator source. Both generators are off at 1 Hz, 1 V and sine, and
 * there is no file. The trigger is off in REPEAT mode. The test also checks the captions, colours,
 * bar positions and timers that match this state.
 */
#include "core/number_text.h"
#include "support/analyzer_fixture.h"

#include <cmath>

namespace tavo::test {
namespace {

using StartUp = AnalyzerTest;

TEST_F(StartUp, StateHasItsStartValues) {
    EXPECT_EQ(a.npoint, 256);
    EXPECT_EQ(a.lastpt, 255);
    EXPECT_EQ(a.nline, 100);
    EXPECT_EQ(a.pfact, 8);
    EXPECT_EQ(a.msub, 32);
    EXPECT_EQ(a.method, "Fast");
    EXPECT_EQ(a.source, "gene");
    EXPECT_FALSE(a.paused);
    // The derived values follow from N = 256 and a one-second record: lastpt = 255, dt = 1/256, df
    // = 1 Hz, and dw = 2π·df.
    EXPECT_DOUBLE_EQ(a.rectime, 1);
    EXPECT_DOUBLE_EQ(a.dt, 1.0 / 256);
    EXPECT_DOUBLE_EQ(a.df, 1);
    EXPECT_DOUBLE_EQ(a.fmax, 100);
    EXPECT_DOUBLE_EQ(a.dw, kTwoPi);
    EXPECT_DOUBLE_EQ(a.ycentre[0], 751);
    EXPECT_DOUBLE_EQ(a.ycentre[1], 751);
    EXPECT_DOUBLE_EQ(a.xcentre, 2341);
    EXPECT_EQ(a.genpower[0], "OFF");
    EXPECT_EQ(a.genshape(1), "sin");
    EXPECT_TRUE(a.nofile);
    EXPECT_TRUE(a.ylog);
    EXPECT_EQ(a.xlog, 0);
    EXPECT_EQ(a.trigstate, "OFF");
    EXPECT_EQ(a.trigmode, "REPEAT");
    EXPECT_EQ(a.trigslope, 1);
    EXPECT_EQ(a.avgmode, "TIME");
    EXPECT_EQ(a.searchon, "OFF");
    EXPECT_DOUBLE_EQ(a.unitval, 1);
    EXPECT_DOUBLE_EQ(a.filefs, 1);
    // Each of the four per-channel arrays differs only at entry 2: a range of 100 and dB limits of
    // 30 and -30.
    EXPECT_EQ(a.vrange, (std::array<double, 4>{1, 1, 100, 1}));
    EXPECT_EQ(a.dbtop, (std::array<std::int16_t, 4>{0, 0, 30, 0}));
    EXPECT_EQ(a.dbbot, (std::array<std::int16_t, 4>{-60, -60, -30, -60}));
}

TEST_F(StartUp, PanelShowsItsStartState) {
    const Panel& p = a.panel;
    EXPECT_EQ(p.txtgf[0].caption, "1Hz");
    EXPECT_EQ(p.txtgv[1].caption, "1V");
    EXPECT_EQ(p.lblgsh[0].caption, "sin");
    EXPECT_EQ(p.lblgsh[0].fore, colours::black);
    EXPECT_EQ(p.ledgs[1].colour, colours::lampOff);
    EXPECT_EQ(p.cmdgs[0].back, colours::activeInput);
    EXPECT_EQ(p.cmdylog.back, colours::toggleOn);
    EXPECT_FALSE(p.cmdoct.visible);
    EXPECT_EQ(p.lblmethod.caption, "N=256 Fast");
    // The sampling rate 256/1 s is written with one decimal, as fmt1 does.
    EXPECT_EQ(p.lblrange.caption, "ChA:1V  ChB:1V   Sampling:256.0 Hz");
    EXPECT_EQ(p.ledstart.colour, colours::lampOn);
    EXPECT_EQ(p.ledpause.colour, colours::lampOff);
    EXPECT_EQ(p.vstrange.value(), 8);
    EXPECT_EQ(p.vsvrange[0].value(), 9);
    EXPECT_EQ(p.vsvrange[1].value(), 9);
    // The bars are sized to the frame: search and trigger run up to lastpt 255, vertical search
    // goes down to -255, and the right force bar sits at 255.
    EXPECT_EQ(p.hssearch.max(), 255);
    EXPECT_EQ(p.hstrig.max(), 255);
    EXPECT_EQ(p.vssearch.min(), -255);
    EXPECT_EQ(p.hsforceright.value(), 255);
    EXPECT_EQ(p.hsavg.value(), 16);
    // At start only the sampling timer runs; timred is disabled.
    EXPECT_TRUE(p.timsmp.enabled);
    EXPECT_FALSE(p.timred.enabled);
    EXPECT_EQ(p.lbloctall[0].caption, " "); // the first draw of the TIME screen blanks it
    EXPECT_EQ(host.beeps, 0);
}

} // namespace
} // namespace tavo::test
