// --delay: ChB's delay after ChA taken out before the analysis, given or found.

#include "cli_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace tavo::test {
namespace {

// The rate is written as the text file's first line. It also turns hertz into radians per sample.
constexpr double kRate = 48000;
// This is a fractional lag, 48.3 / 48000 s = 1.00625 ms, the value given to --delay in the flat
// case.
constexpr double kDelaySamples = 48.3;

// ChA: 64 sines at random frequencies from 100 Hz to 18 kHz; ChB: the same 48.3 samples later,
// exact at every point. As a two-column text file.
std::string delayedPair(const TempDir& dir, int points) {
    // A fixed seed gives the same frequencies and phases on every run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> f(100, 18000), p(0, 2 * std::numbers::pi);
    std::vector<double> omega, phase;
    for (int k = 0; k < 64; ++k) {
        // Each frequency is stored in radians per sample, e.g. 1000 Hz → 2π · 1000 / 48000 ≈
        // 0.1309.
        omega.push_back(2 * std::numbers::pi * f(rng) / kRate);
        phase.push_back(p(rng));
    }
    // Evaluating the sum at any real t lets ChB be taken at the fractional point i − 48.3
    // directly, with no interpolation error.
    auto at = [&](double t) {
        double s = 0;
        for (std::size_t k = 0; k < omega.size(); ++k)
            s += 0.05 * std::sin(omega[k] * t + phase[k]);
        return s;
    };
    // The first line is the rate, and each following line is ChA,ChB.
    std::string text = "48000\n";
    char line[80];
    for (int i = 0; i < points; ++i) {
        // %.17g prints enough digits for each double to read back unchanged. Two such numbers fit
        // in 80 characters.
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", at(i), at(i - kDelaySamples));
        text += line;
    }
    return dir.write("delayed.txt", text);
}

// White noise on ChA and the same noise 48 samples (1 ms) later on ChB.
std::string noisePair(const TempDir& dir, int points) {
    // A separate seed keeps this noise independent of the tones.
    std::mt19937 rng(4);
    std::normal_distribution<double> noise(0, 0.2);
    std::vector<double> x(static_cast<std::size_t>(points));
    for (double& v : x) v = noise(rng);
    std::string text = "48000\n";
    char line[80];
    for (std::size_t i = 0; i < x.size(); ++i) {
        // ChB's first 48 points are zero, since no earlier noise exists for them. From there on
        // ChB is ChA exactly 48 samples (1 ms) later.
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", x[i], i >= 48 ? x[i - 48] : 0.0);
        text += line;
    }
    return dir.write("noise.txt", text);
}

// Runs three cases over 4096 · 12 = 49152 points, which is twelve frames of N = 4096.
TEST(DelayOption, TakesOutAGivenOrFoundDelayForAFlatTransferFunction) {
    const TempDir dir;
    const std::string tones = quoted(delayedPair(dir, 4096 * 12));
    const std::string noise = quoted(noisePair(dir, 4096 * 12));
    // Each case gives its input, the delay option appended to the XFER runs (empty for none), and
    // whether the transfer function must come out flat.
    struct Case {
        const std::string* input;
        const char* delay;
        bool flat;
    };
    // Without a delay the phase grows with frequency, so it must pass 90° somewhere: at 250 Hz a
    // 1.00625 ms lag is already 360 · 250 · 0.00100625 ≈ 90.6°. The second case passes that exact
    // lag, 48.3 / 48000 s, and the third lets the program find the whole-sample lag of the noise.
    for (const Case c : {Case{&tones, "", false},
                         {&tones, " --delay 1.00625", true},
                         {&noise, " --delay auto", true}}) {
        const std::string common = *c.input + " --columns 2 --method fft --n 4096 --window HANI";
        // The SPEC run's power spectrum marks which lines hold signal; only those lines are judged
        // below.
        const std::vector<double> power = values(analyze(dir, common + " --mode SPEC").out);
        double top = 0;
        // The search starts at k = 1, so the DC line is left out of the peak.
        for (std::size_t k = 1; k < power.size(); ++k) top = std::max(top, power[k]);
        const ProgramRun mag = analyze(dir, common + c.delay + " --mode XFER");
        const ProgramRun phase = analyze(dir, common + c.delay + " --mode XFER --view PHASE");
        ASSERT_EQ(mag.code, 0) << mag.err;
        ASSERT_EQ(phase.code, 0) << phase.err;
        const std::vector<double> m = values(mag.out), ph = values(phase.out);
        double worstDb = 0, worstDeg = 0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            // Lines more than 50 dB below the peak (a factor of 1e-5 in power) are skipped, since
            // there the ratio of two near-empty lines is only noise.
            if (power[k] < top * 1e-5) continue;
            // A flat transfer function has unity gain, so the worst departure is |20 · log10 m| dB
            // from 0 dB.
            worstDb = std::max(worstDb, std::abs(20 * std::log10(m[k])));
            worstDeg = std::max(worstDeg, std::abs(ph[k]));
        }
        if (c.flat) {
            EXPECT_LT(worstDb, 0.05) << c.delay;
            EXPECT_LT(worstDeg, 0.5) << c.delay;
        } else {
            EXPECT_GT(worstDeg, 90);
        }
        // Only the found delay is reported on standard error: 48 samples at 48 kHz is exactly 1
        // ms.
        if (std::string(c.delay) == " --delay auto") {
            EXPECT_NE(phase.err.find("ChB lags ChA by 1.0000 ms (48.000 samples)"),
                      std::string::npos)
                << phase.err;
        }
    }
}

// Exit code 2 is for a value that is not a delay. Code 3 is for a pair where the search finds
// nothing.
TEST(DelayOption, RefusesWhatIsNoDelayAndSaysWhenNoneIsFound) {
    const TempDir dir;
    const std::string wave = quoted(stereoWave(dir, "pair.wav", 8192));
    // Both a word and "nan" are refused before any analysis starts.
    EXPECT_EQ(analyze(dir, wave + " --mode XFER --delay soon").code, 2);
    EXPECT_EQ(analyze(dir, wave + " --mode XFER --delay nan").code, 2);
    // Unrelated channels: nothing to take out.
    std::string text = "8000\n";
    // Both columns draw from one generator in turn, so ChA and ChB are independent noise with no
    // lag between them.
    std::mt19937 rng(9);
    std::normal_distribution<double> noise;
    for (int i = 0; i < 8192; ++i)
        text += std::to_string(noise(rng)) + "," + std::to_string(noise(rng)) + "\n";
    // With unrelated channels the auto search must fail rather than pick a lag.
    const ProgramRun none = analyze(dir, quoted(dir.write("unrelated.txt", text)) +
                                             " --columns 2 --mode XFER --delay auto");
    EXPECT_EQ(none.code, 3);
    EXPECT_NE(none.err.find("no delay found"), std::string::npos) << none.err;
}

} // namespace
} // namespace tavo::test
