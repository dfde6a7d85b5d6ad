// The generators played out: what the pipe sink receives through out.fifo.
#include "audio_fixture.h"

#include <cmath>
#include <numbers>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;
constexpr double kPi = std::numbers::pi;

// Least-squares fit of a sine of known frequency to x: amplitude and the rms misfit.
struct Fit {
    double amp, residual;
};
Fit fitSine(const std::vector<double>& x, double freq) {
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double s = std::sin(2 * kPi * freq * n / kRate),
                     c = std::cos(2 * kPi * freq * n / kRate);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += x[n] * s;
        xc += x[n] * c;
    }
    const double det = ss * cc - sc * sc;
    const double p = (xs * cc - xc * sc) / det, q = (xc * ss - xs * sc) / det;
    double r = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double e = x[n] - p * std::sin(2 * kPi * freq * n / kRate) -
                         q * std::cos(2 * kPi * freq * n / kRate);
        r += e * e;
    }
    return {std::hypot(p, q), std::sqrt(r / static_cast<double>(x.size()))};
}

// The left channel from frame first on, in full-scale units.
std::vector<double> left(const std::vector<std::int16_t>& s, std::size_t first) {
    std::vector<double> x;
    for (std::size_t f = first; 2 * f + 1 < s.size(); ++f) x.push_back(s[2 * f] / 32768.0);
    return x;
}

// First frame of the tone this test played on the left: the sound that follows the last
// stretch of 10 ms of silence (what an earlier test left in the pipe comes before that
// silence), or the first sound when the recording starts with the tone.
std::size_t firstSound(const std::vector<std::int16_t>& s) {
    const std::size_t frames = s.size() / 2;
    std::size_t first = frames, quiet = 0, onset = frames;
    for (std::size_t f = 0; f < frames; ++f) {
        if (s[2 * f] == 0) {
            ++quiet;
            continue;
        }
        if (first == frames) first = f;
        if (quiet >= 480) onset = f;
        quiet = 0;
    }
    return onset < frames ? onset : first;
}

TEST_F(LiveWindowTest, GeneratorAPlaysOnTheLeftScaledByTheFullScaleVoltsWithoutBreaks) {
    FifoReader reader(server()->outFifo());
    // Generator A: 100 Hz, 1 V sine, on; B off.
    for (int i = 0; i < 18; ++i) a.cmdgfup_click(0);
    ASSERT_EQ(a.genfreq[0], 100);
    a.cmdgs_click(0);
    audio::LiveChoice choice = pipeChoice();
    choice.voltsOut = 10;
    ASSERT_TRUE(live.startOutput(choice));
    const std::size_t before = reader.frames();
    ASSERT_TRUE(waitFor([&] { return reader.frames() > before + 5 * 48000 + 24000; }, 12000));
    live.stopOutput();
    const std::vector<std::int16_t> s = reader.samples();
    // Skip the glide of the first block, then five seconds.
    std::vector<double> x = left(s, firstSound(s) + 4800);
    ASSERT_GE(x.size(), 5u * 48000);
    x.resize(5 * 48000);
    const Fit fit = fitSine(x, 100);
    EXPECT_NEAR(fit.amp, 0.1, 0.1 * 0.001);
    // A gap or jump anywhere would leave a large misfit; quantisation alone is ~1e-5.
    EXPECT_LT(fit.residual, 1e-4);
    for (std::size_t f = firstSound(s); 2 * f + 1 < s.size(); ++f) EXPECT_EQ(s[2 * f + 1], 0) << f;
}

TEST_F(LiveWindowTest, AFrequencyChangeKeepsThePhaseContinuous) {
    FifoReader reader(server()->outFifo());
    for (int i = 0; i < 18; ++i) a.cmdgfup_click(0); // 100 Hz
    a.cmdgs_click(0);
    ASSERT_TRUE(live.startOutput(pipeChoice()));
    const std::size_t before = reader.frames();
    ASSERT_TRUE(waitFor([&] { return reader.frames() > before + 24000; }, 5000));
    frm.act([&] { a.cmdgfup_click(0); }); // 200 Hz
    ASSERT_TRUE(waitFor([&] { return reader.frames() > before + 72000; }, 5000));
    live.stopOutput();
    const std::vector<std::int16_t> s = reader.samples();
    std::vector<double> x = left(s, firstSound(s) + 4800);
    // Neighbouring samples never differ by more than the 200 Hz sine's steepest step.
    const double maxStep = 0.1 * 2 * kPi * 200 / kRate + 2.0 / 32768;
    double largest = 0;
    for (std::size_t n = 1; n < x.size(); ++n)
        largest = std::max(largest, std::abs(x[n] - x[n - 1]));
    EXPECT_LE(largest, maxStep);
    // And both frequencies were played: the tail of the stretch is the 200 Hz tone.
    const std::vector<double> tail(x.end() - 4800, x.end());
    EXPECT_NEAR(fitSine(tail, 200).amp, 0.1, 0.001);
}

} // namespace
} // namespace tavo::test

namespace tavo::test {
namespace {

TEST_F(LiveWindowTest, AStimulusPlaysOnItsSideAtItsLevel) {
    FifoReader reader(server()->outFifo());
    StimulusOutput stimulus;
    stimulus.on = true;
    stimulus.setting.kind = StimulusKind::PinkNoise;
    stimulus.setting.level = {LevelKind::Rms, 1};
    stimulus.setting.noisePeriod = 1 << 15;
    stimulus.left = false;
    live.setStimulus(stimulus);
    audio::LiveChoice choice = pipeChoice();
    choice.voltsOut = 10;
    ASSERT_TRUE(live.startOutput(choice));
    const std::size_t before = reader.frames();
    ASSERT_TRUE(waitFor([&] { return reader.frames() > before + 3 * 48000; }, 12000));
    live.stopOutput();
    const std::vector<std::int16_t> s = reader.samples();
    // The last two periods of the noise: its RMS is exactly the level's.
    const std::size_t frames = s.size() / 2;
    ASSERT_GT(frames, 2u << 15);
    double sum = 0;
    for (std::size_t f = frames - (2u << 15); f < frames; ++f) {
        EXPECT_EQ(s[2 * f], 0) << f;
        const double v = s[2 * f + 1] / 32767.0;
        sum += v * v;
    }
    EXPECT_NEAR(std::sqrt(sum / (2 << 15)), 0.1, 0.1 * 0.002);
}

} // namespace
} // namespace tavo::test
