// --smooth and the transfer function's further views (--view UNWRAPPED, GROUPDELAY).

#include "cli_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <random>

namespace tavo::test {
namespace {

constexpr int kN = 4096;
constexpr double kRate = 48000;
// A short FIR filter whose phase is not linear (its group delay changes with frequency) after
// three samples of delay (its phase turns past a half turn).
const std::vector<double> kTaps{0, 0, 0, 1.0, -0.5, 0.25, 0.1};

// One block of white noise repeated, and the same filtered circularly: every frame of N
// points holds whole periods, so with RECT the analyzed transfer function is the filter's.
std::string periodicPair(const TempDir& dir) {
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 0.2);
    std::vector<double> block(kN);
    for (double& v : block) v = noise(rng);
    std::string text = "48000\n";
    char line[80];
    for (int i = 0; i < 8 * kN; ++i) {
        double y = 0;
        for (std::size_t t = 0; t < kTaps.size(); ++t)
            y += kTaps[t] * block[static_cast<std::size_t>((i - static_cast<int>(t) + kN) % kN)];
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", block[static_cast<std::size_t>(i % kN)],
                      y);
        text += line;
    }
    return dir.write("periodic.txt", text);
}

std::complex<double> response(double f) {
    std::complex<double> h;
    for (std::size_t t = 0; t < kTaps.size(); ++t)
        h += kTaps[t] * std::polar(1.0, -2 * std::numbers::pi * f * static_cast<double>(t) / kRate);
    return h;
}

// −dφ/dω of the filter in ms, from the derivative of its response (not from its phase).
double groupDelayMs(double f) {
    std::complex<double> weighted;
    for (std::size_t t = 0; t < kTaps.size(); ++t)
        weighted += static_cast<double>(t) * kTaps[t] *
                    std::polar(1.0, -2 * std::numbers::pi * f * static_cast<double>(t) / kRate);
    return (weighted / response(f)).real() / kRate * 1000;
}

std::string common(const std::string& input) {
    return quoted(input) + " --columns 2 --method fft --n 4096 --window RECT";
}

TEST(TransferViews, UnwrappedPhaseAndGroupDelayOfAKnownFilter) {
    const TempDir dir;
    const std::string input = common(periodicPair(dir));
    const ProgramRun phase = analyze(dir, input + " --mode XFER --view unwrapped");
    const ProgramRun delay = analyze(dir, input + " --mode XFER --view GROUPDELAY");
    ASSERT_EQ(phase.code, 0) << phase.err;
    ASSERT_EQ(delay.code, 0) << delay.err;
    EXPECT_NE(phase.out.find("\r\nXFER_UNWRAPPED[deg]\r\n"), std::string::npos);
    EXPECT_NE(delay.out.find("\r\nXFER_GROUPDELAY[ms]\r\n"), std::string::npos);
    const std::vector<double> p = values(phase.out), d = values(delay.out);
    ASSERT_EQ(p.size(), 1601u); // lines 0 … 1600
    const double df = kRate / kN;
    double turned = 0;
    for (std::size_t k = 2; k < p.size(); ++k) {
        const double f = df * static_cast<double>(k);
        const double angle = std::arg(response(f)) * 180 / std::numbers::pi;
        // The same angle as the filter's, and never a jump of a half turn between lines.
        EXPECT_NEAR(std::remainder(p[k] - angle, 360), 0, 1e-6) << f;
        EXPECT_LT(std::abs(p[k] - p[k - 1]), 180) << f;
        turned = std::min(turned, p[k]);
        EXPECT_NEAR(d[k], groupDelayMs(f), 0.01 * std::abs(groupDelayMs(f)) + 1e-6) << f;
    }
    EXPECT_LT(turned, -180); // the phase goes past a half turn: the unwrapping was needed
}

// The mean over the lines within 1/6 octave either side of k, as the smoothing defines it.
template <typename T> T bandMean(const std::vector<T>& v, std::size_t k) {
    const double reach = std::pow(2.0, 1.0 / 6);
    T sum{};
    int count = 0;
    for (std::size_t j = 1; j < v.size(); ++j) {
        const double r = static_cast<double>(j) / static_cast<double>(k);
        if (r >= 1 / reach - 1e-12 && r <= reach + 1e-12) {
            sum += v[j];
            ++count;
        }
    }
    return sum / static_cast<double>(count);
}

TEST(SmoothOption, ThirdOctaveAsPowersAndComplexMeansOfTheUnsmoothedLines) {
    const TempDir dir;
    std::mt19937 rng(9);
    std::normal_distribution<double> noise(0, 0.3);
    std::string text = "48000\n";
    char line[80];
    double previous = 0;
    for (int i = 0; i < 6 * kN; ++i) {
        const double x = noise(rng);
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", x,
                      0.6 * x + 0.3 * previous + 0.05 * noise(rng));
        text += line;
        previous = x;
    }
    const std::string input =
        quoted(dir.write("pair.txt", text)) + " --columns 2 --method fft --n 4096 --window HANI";
    auto column = [&](const std::string& args) {
        const ProgramRun run = analyze(dir, input + args);
        EXPECT_EQ(run.code, 0) << args << run.err;
        return values(run.out);
    };
    const std::vector<double> re = column(" --mode XFER --view REAL");
    const std::vector<double> im = column(" --mode XFER --view IMAG");
    const std::vector<double> power = column(" --mode SPEC --channel B");
    const std::vector<double> cross = column(" --mode CRSP");
    const std::vector<double> mag = column(" --mode XFER --smooth 1/3");
    const std::vector<double> phase = column(" --mode XFER --view PHASE --smooth 1/3");
    const std::vector<double> smoothPower = column(" --mode SPEC --channel B --smooth 3");
    const std::vector<double> smoothCross = column(" --mode CRSP --smooth 1/3");
    ASSERT_EQ(re.size(), 1601u);
    std::vector<std::complex<double>> h(re.size());
    std::vector<double> h2(re.size());
    for (std::size_t k = 0; k < h.size(); ++k) {
        h[k] = {re[k], im[k]};
        h2[k] = std::norm(h[k]);
    }
    for (std::size_t k = 1; k < h.size(); ++k) {
        EXPECT_NEAR(mag[k], std::sqrt(bandMean(h2, k)), 1e-9 * mag[k]) << k;
        const std::complex<double> mean = bandMean(h, k);
        EXPECT_NEAR(phase[k], std::arg(mean) * 180 / std::numbers::pi, 1e-7) << k;
        EXPECT_NEAR(smoothPower[k], bandMean(power, k), 1e-9 * smoothPower[k]) << k;
        EXPECT_NEAR(smoothCross[k], bandMean(cross, k), 1e-9 * smoothCross[k]) << k;
    }
    // The smoothing did something: the raw magnitude differs from it somewhere.
    double spread = 0;
    for (std::size_t k = 100; k < h.size(); ++k)
        spread = std::max(spread, std::abs(std::abs(h[k]) - mag[k]));
    EXPECT_GT(spread, 1e-3);
}

TEST(SmoothOption, RefusesWhatItCannotDo) {
    const TempDir dir;
    const std::string input = quoted(stereoWave(dir, "s.wav", 4096));
    for (const char* args : {" --mode XFER --smooth 1/5", " --mode XFER --smooth 3/1",
                             " --mode XFER --smooth 0", " --mode SPEC --view UNWRAPPED",
                             " --mode CRSP --view GROUPDELAY", " --mode COH --view GROUPDELAY"}) {
        const ProgramRun run = analyze(dir, input + args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_NE(run.err.find("Run with --help"), std::string::npos) << args << run.err;
        EXPECT_TRUE(run.out.empty()) << args;
    }
    const ProgramRun outputs =
        analyze(dir, input + " --output SPEC:A:UNWRAPPED --out-dir " + quoted(dir.file("o")));
    EXPECT_EQ(outputs.code, 2) << outputs.err;
    EXPECT_NE(outputs.err.find("XFER only"), std::string::npos) << outputs.err;
}

} // namespace
} // namespace tavo::test
