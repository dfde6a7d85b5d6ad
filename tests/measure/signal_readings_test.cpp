// The readings of a distorted, noisy sine against references numpy computes from the standard
// definitions (signal_reference.py beside this file): the analyzer averages the recording's
// power spectra as a user would ("pwr sp") and the readings of its last frame are compared.
#include "measure/frame_readings.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

constexpr double kRate = 48000;

struct Case {
    const char* name;
    int n, frames;
    double noiseRms;
    std::optional<WindowShape> shape; // none: the panel's HANI
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::map<std::string, double> readReference(const fs::path& file) {
    std::map<std::string, double> values;
    std::ifstream in(file);
    std::string key;
    double value = 0;
    while (in >> key >> value) values[key] = value;
    return values;
}

class SignalReadings : public ::testing::TestWithParam<Case> {};

TEST_P(SignalReadings, AgreeWithTheDefinitions) {
    const Case& c = GetParam();
    const fs::path dir = fs::path(testing::TempDir()) / ("tavo_readings_" + std::string(c.name));
    fs::create_directories(dir);
    const std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                                "/tests/measure/signal_reference.py " + dir.string() + " " +
                                std::to_string(c.n) + " " + std::to_string(c.frames) +
                                " 48000 997 " + std::to_string(c.noiseRms) + " 5";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto ref = readReference(dir / "reference.txt");
    ASSERT_EQ(ref.size(), 6u);
    std::vector<double> x(static_cast<std::size_t>(c.n) * static_cast<std::size_t>(c.frames));
    {
        std::ifstream in(dir / "signal.bin", std::ios::binary);
        in.read(reinterpret_cast<char*>(x.data()), static_cast<std::streamsize>(x.size() * 8));
        ASSERT_TRUE(in.good());
    }

    Bench bench;
    Analyzer& a = bench.a;
    a.setframelength(c.n);
    a.rectime = c.n / kRate;
    a.settiming();
    ASSERT_DOUBLE_EQ(a.df, kRate / c.n);
    if (c.shape)
        a.setwindow(*c.shape);
    else
        a.cmdwin_click(1);
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(c.frames);
    a.cmdavgon_click();
    a.cmdstart_click();
    for (int f = 0; f < c.frames; ++f) {
        for (int i = 0; i < c.n; ++i) {
            const double v = x[static_cast<std::size_t>(f) * c.n + static_cast<std::size_t>(i)];
            a.wave(i, 0) = v;
            a.wave(i, 1) = v;
        }
        a.analyseframe();
    }
    ASSERT_EQ(a.avgcount, c.frames);

    const FrameReadings r = readFrame(frameView(a));
    const ChannelReadings& ch = r.channel[0];
    ASSERT_TRUE(ch.frequency && ch.level && ch.thd && ch.thdn && ch.snr && ch.sinad);
    // Within 0.001 Hz, or where the noise forbids that in one frame, within four times the
    // Cramér-Rao bound of a sine's frequency in white noise.
    const double snr = 0.5 / (c.noiseRms * c.noiseRms);
    const double bound =
        kRate / (2 * M_PI) * std::sqrt(12 / (snr * c.n * (static_cast<double>(c.n) * c.n - 1)));
    EXPECT_NEAR(*ch.frequency, ref.at("frequency"), std::max(0.001, 4 * bound));
    EXPECT_NEAR(*ch.thd * 100, ref.at("thd") * 100, 0.005);
    EXPECT_NEAR(20 * std::log10(*ch.thdn), 20 * std::log10(ref.at("thdn")), 0.1);
    EXPECT_NEAR(*ch.snr, ref.at("snr"), 0.1);
    EXPECT_NEAR(*ch.sinad, ref.at("sinad"), 0.1);
    EXPECT_NEAR(20 * std::log10(*ch.level), 20 * std::log10(ref.at("level")), 0.01);
    // The same signal on both channels: no phase, no delay.
    ASSERT_TRUE(r.phase && r.delay);
    EXPECT_NEAR(*r.phase, 0, 1e-9);
    EXPECT_NEAR(*r.delay, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SignalReadings,
    ::testing::Values(Case{"N1024_noise80dB", 1024, 64, 7e-5, {}},
                      Case{"N1024_noise50dB", 1024, 64, 2.2e-3, {}},
                      Case{"N65536_noise80dB", 65536, 2, 7e-5, {}},
                      Case{"BlackmanHarris_N1024", 1024, 64, 7e-5, WindowShape::BlackmanHarris},
                      // Flat-top's sidelobes stay high far from its lobe: it reads noise truly
                      // to about 60 dB below the fundamental, not 80.
                      Case{"FlatTop_N4096_noise60dB", 4096, 16, 7e-4, WindowShape::FlatTop}),
    [](const auto& info) { return std::string(info.param.name); });

// ChB lags ChA: a sine 30° later; noise half a sample later than three samples back (the
// mean of x[i − 3] and x[i − 4] is x delayed by 3.5 samples through a linear-phase filter).
struct PairCase {
    const char* name;
    double sine, noise;
};

TEST(SignalReadings, ThePairsPhaseAndDelayHaveTheirSigns) {
    for (const PairCase c : {PairCase{"sine", 1, 0.001}, PairCase{"noise", 0, 0.3}}) {
        SCOPED_TRACE(c.name);
        Bench bench;
        Analyzer& a = bench.a;
        a.setframelength(1024);
        a.rectime = 1024 / kRate;
        a.settiming();
        a.cmdwin_click(1);
        a.cmdavgmode_click(1);
        a.panel.hsavg.setValue(32);
        a.cmdavgon_click();
        a.cmdstart_click();
        std::mt19937 rng(3);
        std::normal_distribution<double> g(0, c.noise);
        std::vector<double> x(1024 * 32 + 8);
        for (double& v : x) v = g(rng);
        for (int f = 0; f < 32; ++f) {
            for (int i = 0; i < 1024; ++i) {
                const std::size_t at = static_cast<std::size_t>(f * 1024 + i + 8);
                const double t = (f * 1024 + i) / kRate;
                a.wave(i, 0) = c.sine * std::sin(2 * M_PI * 3000 * t) + x[at];
                a.wave(i, 1) =
                    c.sine * std::sin(2 * M_PI * 3000 * t - M_PI / 6) + (x[at - 3] + x[at - 4]) / 2;
            }
            a.analyseframe();
        }
        const FrameReadings r = readFrame(frameView(a));
        ASSERT_TRUE(r.delay);
        if (c.sine > 0) {
            ASSERT_TRUE(r.phase);
            EXPECT_NEAR(*r.phase, -30, 0.5);
        } else {
            EXPECT_NEAR(*r.delay * kRate, 3.5, 0.05);
        }
    }
}

TEST(SignalReadings, WhatCannotBeReadIsEmptyNeverANumber) {
    struct Case {
        const char* name;
        double dc, amplitude;
    };
    for (const Case c : {Case{"silence", 0, 0}, Case{"DC only", 0.5, 0}}) {
        SCOPED_TRACE(c.name);
        Bench bench;
        Analyzer& a = bench.a;
        a.cmdwin_click(1);
        for (int i = 0; i < a.npoint; ++i) {
            a.wave(i, 0) = c.dc + c.amplitude * std::sin(kTwoPi * 10 * i / a.npoint);
            a.wave(i, 1) = 0;
        }
        a.analyseframe();
        const FrameReadings r = readFrame(frameView(a));
        const ChannelReadings& ch = r.channel[0];
        ASSERT_TRUE(ch.rms && ch.dc && ch.peak);
        EXPECT_NEAR(*ch.dc, c.dc, 1e-12);
        EXPECT_EQ(ch.crest.has_value(), c.dc != 0);
        for (const auto* v :
             {&ch.frequency, &ch.level, &ch.thd, &ch.thdn, &ch.sinad, &ch.snr, &ch.sfdr, &ch.enob})
            EXPECT_FALSE(v->has_value());
        EXPECT_FALSE(r.phase.has_value());
        EXPECT_FALSE(r.delay.has_value()); // ChB is silent
    }
}

} // namespace
} // namespace tavo::test
