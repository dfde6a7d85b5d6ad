/*
 * Tests that GeneratorSynth turns GeneratorSettings into interleaved left/right samples. It checks
 * the level against the constructor's full scale, phase continuity across a frequency change, the
 * glide to silence when switched off, the waveform shapes and 16-bit output against float output.
 * Each test renders one block after set() before checking, because the synth first glides up from
 * silence.
 */
#include "live/generator_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;

// Generator 0 plays a sine at freqA and ampA. Generator 1 stays off unless onB is true.
GeneratorSettings tone(double freqA, double ampA, double freqB = 1, double ampB = 1,
                       bool onB = false) {
    GeneratorSettings s;
    s[0] = {true, "sin", freqA, ampA};
    s[1] = {onB, "sin", freqB, ampB};
    return s;
}

TEST(GeneratorSynth, PlaysAmplitudeOverFullScaleOnTheLeftAndSilenceForAnOffGenerator) {
    // With 10 given to the constructor, an amplitude of 1 comes out at 0.1, as the expected sine
    // and peak below require.
    GeneratorSynth synth(10);
    synth.set(tone(100, 1));
    std::vector<float> warm(2 * 480);
    synth.render(warm.data(), 480, kRate); // the first block glides up from silence
    std::vector<float> block(2 * 4800);
    synth.render(block.data(), 4800, kRate);
    double peak = 0;
    for (std::size_t n = 0; n < 4800; ++n) {
        // Continuing the running phase: 480 samples already played.
        const double expected = 0.1 * std::sin(2 * std::numbers::pi * 100 * (n + 480) / kRate);
        EXPECT_NEAR(block[2 * n], expected, 1e-6) << n;
        // The right slot carries generator 1, which tone leaves off, so it must be exactly zero.
        EXPECT_EQ(block[2 * n + 1], 0.0f);
        peak = std::max(peak, std::abs(static_cast<double>(block[2 * n])));
    }
    EXPECT_NEAR(peak, 0.1, 1e-4);
}

TEST(GeneratorSynth, AFrequencyChangeKeepsThePhaseContinuous) {
    GeneratorSynth synth(1);
    synth.set(tone(1000, 1));
    std::vector<float> a(2 * 1000), b(2 * 1000);
    synth.render(a.data(), 1000, kRate);
    // The second block overwrites the first, so a[2 * 999] is the last left sample before the
    // change.
    synth.render(a.data(), 1000, kRate);
    synth.set(tone(250, 1));
    synth.render(b.data(), 1000, kRate);
    // The largest step between neighbours stays that of the faster tone: no jump at the seam.
    const double maxStep = 2 * std::numbers::pi * 1000 / kRate * 1.001;
    EXPECT_LE(std::abs(b[0] - a[2 * 999]), maxStep);
    for (std::size_t n = 1; n < 1000; ++n) EXPECT_LE(std::abs(b[2 * n] - b[2 * n - 2]), maxStep);
}

TEST(GeneratorSynth, SwitchingOffGlidesToSilenceWithoutAClick) {
    GeneratorSynth synth(1);
    synth.set(tone(50, 1));
    std::vector<float> a(2 * 960);
    synth.render(a.data(), 960, kRate);
    synth.render(a.data(), 960, kRate);
    GeneratorSettings off = tone(50, 1);
    off[0].on = false;
    synth.set(off);
    std::vector<float> b(2 * 960);
    synth.render(b.data(), 960, kRate);
    // The bound allows the largest step of a 50 Hz sine (about 0.0065) plus a fall of 1/960 per
    // sample, so the amplitude may drop from 1 to 0 across this 960-sample block.
    const double maxStep = 2 * std::numbers::pi * 50 / kRate + 1.0 / 960 + 1e-6;
    EXPECT_LE(std::abs(b[0] - a[2 * 959]), maxStep);
    for (std::size_t n = 1; n < 960; ++n) EXPECT_LE(std::abs(b[2 * n] - b[2 * n - 2]), maxStep);
    EXPECT_NEAR(b[2 * 959], 0.0, 1e-6);
    // Once the glide has ended, a whole further block is exactly zero.
    synth.render(b.data(), 960, kRate);
    for (float v : b) EXPECT_EQ(v, 0.0f);
}

struct ShapeCase {
    const char* shape;
    double atQuarter; // value a quarter period in (phase π/2)
};

class GeneratorSynthShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratorSynthShapes, FollowTheGeneratorsWaveforms) {
    GeneratorSynth synth(1);
    GeneratorSettings s = tone(1000, 0.5);
    s[0].shape = GetParam().shape;
    synth.set(s);
    std::vector<float> block(2 * 48 * 3);
    // 1000 Hz at 48 kHz is 48 samples per period, so each block spans three periods.
    synth.render(block.data(), 48 * 3, kRate); // glides over these three periods
    synth.render(block.data(), 48 * 3, kRate);
    // 48 samples per period: sample 12 is a quarter period in.
    EXPECT_NEAR(block[2 * 12], 0.5 * GetParam().atQuarter, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorSynthShapes,
    ::testing::Values(ShapeCase{"sin", 1.0}, ShapeCase{"step", 1.0},
                      ShapeCase{"saw",
                                std::atan(std::tan(0.25 * std::numbers::pi)) * 4 / 3.1415926 - 1}),
    [](const auto& info) { return std::string(info.param.shape); });

TEST(GeneratorSynth, SixteenBitRenderingMatchesTheFloatOne) {
    GeneratorSynth f(10), i(10);
    // Both generators are on here, at 100 Hz with amplitude 5 and at 30 Hz with amplitude 2.5.
    // Over a full scale of 10 they peak at 0.5 and 0.25.
    f.set(tone(100, 5, 30, 2.5, true));
    i.set(tone(100, 5, 30, 2.5, true));
    std::vector<float> fb(2 * 512);
    std::vector<std::int16_t> ib(2 * 512);
    f.render(fb.data(), 512, kRate);
    i.render(ib.data(), 512, kRate);
    // Each 16-bit sample, divided by 32767, must lie within one step of the float sample.
    for (std::size_t n = 0; n < fb.size(); ++n) EXPECT_NEAR(ib[n] / 32767.0, fb[n], 1.0 / 32767);
}

} // namespace
} // namespace tavo::test
