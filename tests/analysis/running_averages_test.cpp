// The Analysis menu's averagings that run on: exponential (power and cross spectra) and peak
// hold (power per line). Both go past the count of the bar without pausing.
#include "analysis/spectral_support.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <vector>

namespace tavo::test {
namespace {

class RunningAverages : public AnalyzerTest {
  protected:
    void start(int count) {
        a.panel.hsavg.setValue(count);
        a.cmdavgon_click();
        a.cmdstart_click();
    }
    // A frame of constant levels: line 0 then holds power a², b² and cross a·b, exactly.
    void analyseLevels(double levelA, double levelB) {
        fillChannel(a, 0, [&](int) { return levelA; });
        fillChannel(a, 1, [&](int) { return levelB; });
        a.analyseframe();
    }
};

// One frame of the scripted sequence and the averages after it, worked out by hand from
// mean ← mean + (x − mean)/4 with the first frame taken as it is.
struct ExpStep {
    double levelA;
    double powerA, crossRe;
};

TEST_F(RunningAverages, ExponentialStepResponseIsExact) {
    a.setexpavg(4);
    EXPECT_EQ(a.avgmode, "EXP");
    EXPECT_EQ(a.avgname(), "EXP 4");
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : EXP 4 (0)");
    start(3);
    const ExpStep steps[] = {
        {2, 4, 2}, {0, 3, 1.5}, {0, 2.25, 1.125}, {2, 2.6875, 1.34375}, {2, 3.015625, 1.5078125},
    };
    int frame = 0;
    for (const ExpStep& s : steps) {
        analyseLevels(s.levelA, 1);
        ++frame;
        EXPECT_EQ(a.pwrsp(0, 0), s.powerA) << frame;
        EXPECT_EQ(a.pwrsp(0, 1), 1) << frame;
        EXPECT_EQ(a.crsre(0), s.crossRe) << frame;
        EXPECT_EQ(a.crsim(0), 0) << frame;
    }
    // Past the bar's count of 3 it runs on: no pause, no beep.
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : EXP 4 (5)");
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(host.beeps, 0);
    // A reset takes the next frame as it is.
    a.cmdavgreset_click();
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : EXP 4 (0)");
    analyseLevels(0.5, 1);
    EXPECT_EQ(a.pwrsp(0, 0), 0.25);
}

TEST_F(RunningAverages, PeakHoldKeepsEachLinesLargestPower) {
    a.setpeakhold();
    EXPECT_EQ(a.avgname(), "PEAK");
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : PEAK 0");
    start(2);
    // The same frames analyzed without averaging on a second analyzer give each frame's own
    // spectra, from which the held ones are picked.
    Bench plain;
    std::mt19937 rng(5);
    std::vector<std::vector<double>> powerA, powerB, crossRe, crossIm;
    for (int f = 0; f < 6; ++f) {
        fillNoise(a, rng, 1 + f % 3);
        for (int ch = 0; ch < 2; ++ch)
            fillChannel(plain.a, ch, [&](int n) { return a.wave(n, ch); });
        a.analyseframe();
        plain.a.analyseframe();
        const int k = a.nline + 1;
        powerA.emplace_back(plain.a.pwrsp.column(0), plain.a.pwrsp.column(0) + k);
        powerB.emplace_back(plain.a.pwrsp.column(1), plain.a.pwrsp.column(1) + k);
        crossRe.emplace_back(plain.a.crsre.data(), plain.a.crsre.data() + k);
        crossIm.emplace_back(plain.a.crsim.data(), plain.a.crsim.data() + k);
    }
    for (std::size_t k = 0; k <= std::size_t(a.nline); ++k) {
        std::size_t loudA = 0;
        double maxB = powerB[0][k];
        for (std::size_t f = 1; f < powerA.size(); ++f) {
            if (powerA[f][k] > powerA[loudA][k]) loudA = f;
            maxB = std::max(maxB, powerB[f][k]);
        }
        const int line = static_cast<int>(k);
        ASSERT_EQ(a.pwrsp(line, 0), powerA[loudA][k]) << k;
        ASSERT_EQ(a.pwrsp(line, 1), maxB) << k;
        // The cross spectrum is that of the frame whose ChA power is held.
        ASSERT_EQ(a.crsre(line), crossRe[loudA][k]) << k;
        ASSERT_EQ(a.crsim(line), crossIm[loudA][k]) << k;
    }
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : PEAK 6");
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(host.beeps, 0);
}

// The bar's count guards the panel's averagings only: lowering it below the frames held
// neither snaps back nor pauses, and PAUSE resumes a held run.
TEST_F(RunningAverages, TheCountBarDoesNotStopThem) {
    a.setpeakhold();
    start(16);
    for (int f = 0; f < 5; ++f) analyseLevels(f, 0);
    a.panel.hsavg.setValue(3);
    EXPECT_EQ(a.panel.hsavg.value(), 3);
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(host.beeps, 0);
    a.cmdpause_click();
    EXPECT_TRUE(a.paused);
    a.cmdpause_click();
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_EQ(a.pwrsp(0, 0), 16);
    // A panel mode button brings the counted average back, reset.
    a.cmdavgmode_click(1);
    EXPECT_EQ(a.avgcount, 0);
    EXPECT_EQ(a.panel.lblavg.caption, "AVG : pwr sp 0/3");
    EXPECT_EQ(a.avgname(), "pwr sp");
}

} // namespace
} // namespace tavo::test
