#include "live/input_meter.h"
#include "live/ring_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavo::test {
namespace {

TEST(InputMeter, ReadsPeakAndRmsInDbfsAndHoldsTheClipLampTwoSeconds) {
    RingInput input(48000, std::size_t{1} << 18);
    InputMeter meter;
    const auto silence = [](std::int64_t) { return 0.0; };
    // A sine 1 dB below full scale on ChA, a full-scale square on ChB.
    const double belowFull = std::pow(10.0, -1.0 / 20);
    input.feed(4800, input.sine(1000, belowFull),
               [](std::int64_t n) { return n % 48 < 24 ? 1.0 : -1.0; });
    meter.update(input);
    EXPECT_NEAR(meter.channel(0).peakDbfs(), -1, 0.01);
    EXPECT_NEAR(meter.channel(0).rmsDbfs(), -1, 0.01); // a sine's RMS reads as its peak (AES17)
    EXPECT_FALSE(meter.channel(0).clipped);
    EXPECT_NEAR(meter.channel(1).peakDbfs(), 0, 1e-9);
    EXPECT_NEAR(meter.channel(1).rmsDbfs(), 3.01, 0.01); // a square's RMS is 3 dB over a sine's
    EXPECT_TRUE(meter.channel(1).clipped);

    // The lamp stays lit for two seconds of input after the last clipping sample.
    struct Step {
        std::size_t samples;
        bool lit;
    };
    for (const Step s : {Step{48000, true}, Step{43000, true}, Step{48000, false}}) {
        input.feed(s.samples, silence, silence);
        meter.update(input);
        EXPECT_EQ(meter.channel(1).clipped, s.lit) << "after " << s.samples;
        EXPECT_TRUE(std::isinf(meter.channel(1).peakDbfs()));
    }
    // Nothing new: the readings stay.
    meter.update(input);
    EXPECT_FALSE(meter.channel(1).clipped);
}

TEST(InputMeter, LevelsReadWithOneDecimalAndNeverAsMinusZero) {
    struct Level {
        double dbfs;
        const char* text;
    };
    // A 16-bit full-scale sample is 32767/32768 of full scale: -0.00027 dBFS.
    const double fullSample = 20 * std::log10(32767.0 / 32768.0);
    for (const Level l :
         {Level{fullSample, "0.0"}, Level{-0.049, "0.0"}, Level{0, "0.0"}, Level{-0.051, "-0.1"},
          Level{-1, "-1.0"}, Level{-60.04, "-60.0"}, Level{3.01, "3.0"},
          Level{-std::numeric_limits<double>::infinity(), "-inf"}})
        EXPECT_EQ(dbfsText(l.dbfs), l.text) << l.dbfs;
}

} // namespace
} // namespace tavo::test
