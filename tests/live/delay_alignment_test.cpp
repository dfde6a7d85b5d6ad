// ChB's delay after ChA taken out before the analysis, for the live input and file playback:
// a system that only delays (a sum of sines and the same sum later) then reads as a flat
// transfer function.

#include "live/ring_input.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;
constexpr double kDelaySamples = 48.3;

// A sum of 64 sines at frequencies from 100 Hz to 18 kHz with fixed random phases, and the
// same signal delay samples later: exact at every sample, whatever the delay.
struct Tones {
    std::vector<double> omega, phase;
    Tones() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> f(100, 18000), p(0, 2 * std::numbers::pi);
        for (int k = 0; k < 64; ++k) {
            omega.push_back(2 * std::numbers::pi * f(rng) / kRate);
            phase.push_back(p(rng));
        }
    }
    double at(double t) const {
        double sum = 0;
        for (std::size_t k = 0; k < omega.size(); ++k)
            sum += 0.05 * std::sin(omega[k] * t + phase[k]);
        return sum;
    }
};

// Largest errors of the averaged transfer function (dB, degrees) and the lowest coherence over
// the lines whose power lies within 50 dB of the strongest (the band the tones cover).
struct Flatness {
    double db = 0, degrees = 0, coherence = 1;
};

Flatness flatness(const Analyzer& a) {
    double top = 0;
    for (int k = 1; k <= a.nline; ++k) top = std::max(top, a.pwrsp(k, 0));
    Flatness f;
    for (int k = 1; k <= a.nline; ++k) {
        if (a.pwrsp(k, 0) < top * 1e-5) continue;
        const double re = a.crsre(k), im = a.crsim(k);
        f.db = std::max(
            f.db, std::abs(10 * std::log10((re * re + im * im) / (a.pwrsp(k, 0) * a.pwrsp(k, 0)))));
        f.degrees = std::max(f.degrees, std::abs(std::atan2(im, re)) * 180 / std::numbers::pi);
        f.coherence = std::min(f.coherence, (re * re + im * im) / (a.pwrsp(k, 0) * a.pwrsp(k, 1)));
    }
    return f;
}

// The flatness a compensated measurement reaches, or the phase an uncompensated one is off
// by (so the measurement can fail).
void expectFlat(const Flatness& f, bool compensated) {
    if (!compensated) {
        EXPECT_GT(f.degrees, 90);
        return;
    }
    EXPECT_LT(f.db, 0.05);
    EXPECT_LT(f.degrees, 0.5);
    EXPECT_GT(f.coherence, 0.99);
}

void setUpAnalysis(Analyzer& a) {
    a.setframelength(4096);
    a.setmethod("FFT");
    a.cmdwin_click(1);     // HANI
    a.cmdavgmode_click(1); // "pwr sp"
    a.cmdavgon_click();
}

class DelayAlignment : public AnalyzerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DelayAlignment, TheLiveInputReadsAFlatTransferFunction) {
    const bool compensated = GetParam();
    RingInput input(kRate, std::size_t{1} << 16);
    const Tones tones;
    setUpAnalysis(a);
    a.cmdlive_click(input);
    if (compensated) a.delaycomp = kDelaySamples / kRate * 1000;
    for (int frame = 0; frame < 24; ++frame) {
        input.feed(
            4096, [&](std::int64_t n) { return tones.at(static_cast<double>(n)); },
            [&](std::int64_t n) { return tones.at(static_cast<double>(n) - kDelaySamples); });
        a.timlive_timer();
    }
    ASSERT_GE(a.avgcount, 16);
    expectFlat(flatness(a), compensated);
}

TEST_P(DelayAlignment, FilePlaybackReadsAFlatTransferFunction) {
    const bool compensated = GetParam();
    const Tones tones;
    const int points = 4096 * 24;
    a.filedata.redim(points - 1, 1);
    for (int i = 0; i < points; ++i) {
        a.filedata(i, 0) = tones.at(i);
        a.filedata(i, 1) = tones.at(i - kDelaySamples);
    }
    a.filelast = points - 1;
    a.nofile = false;
    a.rectime = 4096 / kRate;
    setUpAnalysis(a);
    a.rectime = a.npoint / kRate;
    a.settiming();
    if (compensated) a.delaycomp = kDelaySamples / kRate * 1000;
    a.panel.hsadress.setMax(points - 1);
    a.paused = false;
    for (int frame = 1; frame < 23; ++frame) a.panel.hsadress.setValue(frame * 4096);
    ASSERT_GE(a.avgcount, 16);
    expectFlat(flatness(a), compensated);
    if (compensated) {
        // ChA's samples stay the recorded ones.
        std::vector<double> x(4096), y(4096);
        ASSERT_TRUE(a.fileframe(8192, 4096, x.data(), y.data()));
        for (int i = 0; i < 4096; i += 97) {
            EXPECT_EQ(x[static_cast<std::size_t>(i)], a.filedata(8192 + i, 0));
            EXPECT_NEAR(y[static_cast<std::size_t>(i)], tones.at(8192 + i), 1e-4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Compensation, DelayAlignment, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

} // namespace
} // namespace tavo::test
