// The measuring stimuli: block independence, seeds, levels, and against numpy/scipy
// (stimulus_reference.py beside this file) the pink and white spectra and the sweep's law.
#include "live/stimulus_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Sweep lengths and probe frequencies below are computed at this rate, while StimulusSetting's
// rate is left unset, so this must equal the rate the synth falls back to (48000, as the last test
// shows).
constexpr double kRate = 48000;

// Renders n samples in blocks of ever-changing sizes.
std::vector<double> renderInBlocks(StimulusSynth& synth, std::size_t n) {
    // The cycle mixes a single sample, a prime, a large power of two and 65537, which is one past
    // a power of two, so block boundaries land at scattered offsets. Comparing against renderWhole
    // then shows the output does not depend on how render calls are split.
    static const std::size_t sizes[] = {1, 7, 333, 4096, 65537, 2};
    std::vector<double> out(n);
    std::size_t done = 0, i = 0;
    while (done < n) {
        // The final block is cut to what remains, so exactly n samples are written.
        const std::size_t block = std::min(sizes[i++ % std::size(sizes)], n - done);
        synth.render(out.data() + done, block);
        done += block;
    }
    return out;
}

std::vector<double> renderWhole(const StimulusSetting& s, std::size_t n) {
    StimulusSynth synth(s);
    std::vector<double> out(n);
    synth.render(out.data(), n);
    return out;
}

double rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double peak(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(x[i]));
    return p;
}

// Runs the reference script over the samples and returns what it printed.
std::map<std::string, double> reference(const std::vector<double>& x, const std::string& name,
                                        const std::string& args) {
    const fs::path file = fs::path(testing::TempDir()) / ("tavo_stimulus_" + name + ".bin");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(x.data()),
                  static_cast<std::streamsize>(x.size() * sizeof(double)));
    }
    const std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                                "/tests/live/stimulus_reference.py " + file.string() + " " + args;
    std::map<std::string, double> values;
    FILE* pipe = popen(command.c_str(), "r");
    // On failure the map comes back empty, and each caller's ASSERT_EQ on two keys then fails the
    // test.
    if (pipe == nullptr) return values;
    char key[64];
    double value = 0;
    while (std::fscanf(pipe, "%63s %lf", key, &value) == 2) values[key] = value;
    EXPECT_EQ(pclose(pipe), 0) << command;
    fs::remove(file);
    return values;
}

struct NoiseCase {
    const char* name;
    StimulusKind kind;
    StimulusLevel level;
    double slope; // dB per octave of the density
};
// Gives each case its name in gtest output instead of a byte dump of the struct.
void PrintTo(const NoiseCase& c, std::ostream* os) {
    *os << c.name;
}

class NoiseStimulus : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseStimulus, HasItsSlopeAndLevelWhateverTheBlocks) {
    const NoiseCase& c = GetParam();
    StimulusSetting s;
    s.kind = c.kind;
    s.level = c.level;
    s.seed = 7;
    const std::size_t period = s.noisePeriod;
    StimulusSynth synth(s);
    // Two whole periods plus 1000 samples, so the periodicity check below can compare one full
    // period and then some.
    const std::vector<double> x = renderInBlocks(synth, 2 * period + 1000);
    EXPECT_EQ(x, renderWhole(s, x.size()));
    // The position counts every sample rendered across all calls.
    EXPECT_EQ(synth.position(), x.size());
    // Periodic: the second period repeats the first.
    for (std::size_t i = 0; i < period + 1000; i += 997) ASSERT_EQ(x[i + period], x[i]) << i;

    if (c.level.kind == LevelKind::Rms) {
        // The tolerance is relative to the level, so it holds alike for 0.775 V and 1 V.
        EXPECT_NEAR(rms(x, 0, period), c.level.volts, 1e-12 * c.level.volts);
        EXPECT_LT(peak(x, 0, period), 6 * c.level.volts); // a noise, not a few spikes
        EXPECT_GT(peak(x, 0, period), 3 * c.level.volts);
    } else {
        EXPECT_NEAR(peak(x, 0, period), c.level.volts, 1e-12 * c.level.volts);
    }

    // The script receives the kind, rate, period and expected slope, and prints a measured "slope"
    // and a "deviation".
    const auto ref = reference(
        x, c.name, "noise 48000 " + std::to_string(period) + " " + std::to_string(c.slope));
    ASSERT_EQ(ref.size(), 2u);
    // For pink noise the density halves per octave, so the slope is -10·log10(2), about -3.01 dB
    // per octave. White noise is 0.
    EXPECT_NEAR(ref.at("slope"), c.slope, 0.05);
    EXPECT_LE(ref.at("deviation"), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NoiseStimulus,
    ::testing::Values(
        NoiseCase{
            "PinkRms", StimulusKind::PinkNoise, {LevelKind::Rms, 0.775}, -10 * std::log10(2.0)},
        NoiseCase{"PinkPeak", StimulusKind::PinkNoise, {LevelKind::Peak, 2}, -10 * std::log10(2.0)},
        NoiseCase{"WhiteRms", StimulusKind::WhiteNoise, {LevelKind::Rms, 1}, 0},
        NoiseCase{"WhitePeak", StimulusKind::WhiteNoise, {LevelKind::Peak, 0.5}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoiseStimulus, TheSeedFixesTheNoise) {
    StimulusSetting s;
    s.kind = StimulusKind::WhiteNoise;
    s.noisePeriod = 4096;
    s.seed = 3;
    const std::vector<double> a = renderWhole(s, 4096);
    // The same seed gives the same samples, bit for bit.
    EXPECT_EQ(a, renderWhole(s, 4096));
    s.seed = 4;
    const std::vector<double> b = renderWhole(s, 4096);
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
    // With a different seed, fewer than 10 of the 4096 samples may coincide.
    EXPECT_LT(same, 10);
}

TEST(NoiseStimulus, PinkHoldsNothingBelowItsLowestLine) {
    StimulusSetting s;
    s.kind = StimulusKind::PinkNoise;
    // Exactly one default period is rendered, so the signal repeats seamlessly over the analysis
    // window.
    const std::vector<double> x = renderWhole(s, s.noisePeriod);
    // A DFT line at 5 Hz (below kPinkLowHz) against one at 20 Hz: nothing against something.
    auto line = [&](double f) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The probe runs at any frequency, not just an FFT bin, but it is fed only exact
            // multiples of df.
            const double a = 2 * M_PI * f * static_cast<double>(i) / kRate;
            re += x[i] * std::cos(a);
            im += x[i] * std::sin(a);
        }
        return std::hypot(re, im);
    };
    // df is the line spacing of one noise period. Probing at multiples of it hits exact lines of
    // the periodic signal, so no leakage from neighbouring lines can fill the empty one.
    const double df = kRate / static_cast<double>(s.noisePeriod);
    EXPECT_LT(line(27 * df), 1e-9 * line(110 * df)); // 4.9 Hz against 20.1 Hz
}

struct SweepCase {
    const char* name;
    SweepSetting sweep;
    StimulusLevel level;
};
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class SweepStimulus : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepStimulus, FollowsTheLogarithmicLawAtItsLevel) {
    const SweepCase& c = GetParam();
    StimulusSetting s;
    s.kind = StimulusKind::LogSweep;
    s.sweep = c.sweep;
    s.level = c.level;
    StimulusSynth synth(s);
    const std::size_t length = synth.sweepLength();
    // The sweep length is the duration rounded to whole samples; for example, 1.5 s gives 72000.
    ASSERT_EQ(length, static_cast<std::size_t>(std::llround(c.sweep.seconds * kRate)));
    const std::vector<double> x = renderInBlocks(synth, 2 * length + 500);
    EXPECT_EQ(x, renderWhole(s, x.size()));
    for (std::size_t i = 0; i < length + 500; i += 101)
        ASSERT_EQ(x[i + length], c.sweep.repeat ? x[i] : 0.0) << i;
    EXPECT_EQ(x[0], 0.0); // from silence, without a click

    // The fade is counted in samples at each end; 0.005 s gives 240. The RMS check below skips
    // both fades.
    const std::size_t fade = static_cast<std::size_t>(std::llround(c.sweep.fadeSeconds * kRate));
    // An RMS level is taken as a sine's RMS, so 1 V RMS becomes a peak of about 1.414 V.
    const double amplitude =
        c.level.kind == LevelKind::Peak ? c.level.volts : c.level.volts * std::sqrt(2.0);
    EXPECT_NEAR(peak(x, 0, length), amplitude, 1e-6 * amplitude);
    // The looser 2e-3 tolerance allows for a sweep that does not hold a whole number of cycles.
    EXPECT_NEAR(rms(x, fade, length - fade), amplitude / std::sqrt(2.0), 2e-3 * amplitude);

    const auto ref =
        reference(x, c.name,
                  "sweep 48000 " + std::to_string(c.sweep.startHz) + " " +
                      std::to_string(c.sweep.endHz) + " " + std::to_string(c.sweep.seconds) + " " +
                      std::to_string(amplitude) + " " + std::to_string(fade));
    ASSERT_EQ(ref.size(), 2u);
    // The script reports the worst frequency error and the worst sample error against its own
    // sweep.
    EXPECT_LT(ref.at("frequency"), 0.001);
    EXPECT_LT(ref.at("samples"), 1e-6);
    // This checks start, middle and end of the log law f(t) = start·(end/start)^t; for 20 Hz to 20
    // kHz the middle is 20·√1000, about 632.5 Hz.
    for (double t : {0.0, 0.5, 1.0})
        EXPECT_NEAR(synth.sweepFrequency(t * c.sweep.seconds),
                    c.sweep.startHz * std::pow(c.sweep.endHz / c.sweep.startHz, t), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, SweepStimulus,
    ::testing::Values(SweepCase{"Up20To20kRms", {20, 20000, 2, true, 0.005}, {LevelKind::Rms, 1}},
                      SweepCase{
                          "Down15kTo50Peak", {15000, 50, 1.5, true, 0.01}, {LevelKind::Peak, 0.3}},
                      SweepCase{"OnceNoFade", {100, 10000, 0.5, false, 0}, {LevelKind::Rms, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stimulus, SettingsOutOfRangeAreMadeSafe) {
    StimulusSetting s;
    s.kind = StimulusKind::LogSweep;
    // Zero start, 1 MHz end, negative duration and negative fade: each is out of range.
    s.sweep = {0, 1e6, -1, true, -1};
    s.level = {LevelKind::Rms, std::nan("")};
    s.noisePeriod = 1000;
    StimulusSynth synth(s);
    // The start is raised to 1 Hz, and the end is capped at 24000 Hz, half the 48000 rate.
    EXPECT_EQ(synth.setting().sweep.startHz, 1);
    EXPECT_EQ(synth.setting().sweep.endHz, 24000);
    // The negative duration leaves a sweep of one sample.
    EXPECT_EQ(synth.sweepLength(), 1u);
    EXPECT_EQ(synth.setting().sweep.fadeSeconds, 0);
    // A noise period of 1000 becomes 1024.
    EXPECT_EQ(synth.setting().noisePeriod, 1024u);
    // The buffer is pre-filled with ones, so a zero peak proves render overwrote it with silence.
    std::vector<double> x(100, 1.0);
    synth.render(x.data(), x.size());
    EXPECT_EQ(peak(x, 0, x.size()), 0.0); // no valid level: silence

    // Huge values are capped at 3600 s with an 1800 s fade, giving 3600·48000 = 172,800,000
    // samples, which still fits an unsigned 32-bit count.
    s.sweep = {100, 200, 1e300, true, 1e300};
    const StimulusSynth longest(s);
    EXPECT_EQ(longest.setting().sweep.seconds, 3600);
    EXPECT_EQ(longest.setting().sweep.fadeSeconds, 1800);
    EXPECT_EQ(longest.sweepLength(), 3600u * 48000u);

    s.kind = StimulusKind::WhiteNoise;
    // A negative rate falls back to 48000.
    s.rate = -5;
    s.level = {LevelKind::Rms, 1};
    const StimulusSynth noise(s);
    EXPECT_EQ(noise.setting().rate, 48000);
}

} // namespace
} // namespace tavo::test
