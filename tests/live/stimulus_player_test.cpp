// The stimulus added to the generators' blocks on the side and at the level chosen.

#include "live/generator_synth.h"
#include "live/stimulus_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavo {
namespace {

// RMS of channel ch of interleaved stereo frames.
double rms(const std::vector<float>& s, int ch) {
    double sum = 0;
    for (std::size_t i = static_cast<std::size_t>(ch); i < s.size(); i += 2) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() / 2));
}

TEST(StimulusPlayer, AddsTheStimulusOnTheChosenSidesAtItsLevel) {
    struct Case {
        bool left, right;
    };
    for (const Case c : {Case{true, false}, {false, true}, {true, true}}) {
        StimulusPlayer player;
        StimulusOutput out;
        out.on = true;
        out.setting.kind = StimulusKind::PinkNoise;
        out.setting.level = {LevelKind::Rms, 0.5};
        out.setting.noisePeriod = 1 << 14;
        out.left = c.left;
        out.right = c.right;
        player.set(out);
        // Generator A's sine on the left, as the output renders it first.
        GeneratorSynth generators(10);
        generators.set({GeneratorSetting{true, "sin", 1000, 1}, GeneratorSetting{}});
        std::vector<float> mine(2 * (1 << 14)), gens(mine.size());
        generators.render(mine.data(), 1 << 14, 48000);
        GeneratorSynth again(10);
        again.set({GeneratorSetting{true, "sin", 1000, 1}, GeneratorSetting{}});
        again.render(gens.data(), 1 << 14, 48000);
        // In blocks of odd sizes, over one whole period of the noise.
        for (std::size_t at = 0; at < (1u << 14);) {
            const std::size_t n = std::min<std::size_t>(777, (1u << 14) - at);
            player.mix(mine.data() + 2 * at, n, 48000, 10);
            at += n;
        }
        std::vector<float> added(mine.size());
        for (std::size_t i = 0; i < mine.size(); ++i) added[i] = mine[i] - gens[i];
        EXPECT_NEAR(rms(added, 0), c.left ? 0.05 : 0, 1e-6);
        EXPECT_NEAR(rms(added, 1), c.right ? 0.05 : 0, 1e-6);
    }
}

TEST(StimulusPlayer, OffAddsNothingAndAChangeStartsAfresh) {
    StimulusPlayer player;
    std::vector<float> block(2 * 4096, 0.0f);
    player.mix(block.data(), 4096, 48000, 10);
    for (float v : block) EXPECT_EQ(v, 0.0f);

    StimulusOutput sweep;
    sweep.on = true;
    sweep.setting.kind = StimulusKind::LogSweep;
    sweep.setting.level = {LevelKind::Peak, 1};
    sweep.setting.sweep = {100, 1000, 0.5, true, 0};
    player.set(sweep);
    std::vector<float> first(2 * 4096, 0.0f), later(2 * 4096, 0.0f), restarted(2 * 4096, 0.0f);
    player.mix(first.data(), 4096, 48000, 10);
    player.mix(later.data(), 4096, 48000, 10);
    EXPECT_NE(first, later);
    // The same setting again is no change; another one is, and a third back starts at zero.
    player.set(sweep);
    sweep.setting.level.volts = 2;
    player.set(sweep);
    player.mix(restarted.data(), 4096, 48000, 10);
    for (std::size_t i = 0; i < first.size(); i += 101)
        EXPECT_NEAR(restarted[i], 2 * first[i], 1e-6);
    sweep.on = false;
    player.set(sweep);
    std::vector<float> silent(2 * 4096, 0.0f);
    player.mix(silent.data(), 4096, 48000, 10);
    for (float v : silent) EXPECT_EQ(v, 0.0f);
}

} // namespace
} // namespace tavo
