// Calibrated levels: a 94 dB SPL tone on a 50 mV/Pa microphone reads 94.0 dB SPL through the
// readings, and the calibrator sets 50 mV/Pa from it.
#include "instrument/readings_follower.h"
#include "measure/calibration.h"
#include "support/analyzer_fixture.h"
#include "support/calibrator_tone.h"

#include <cmath>

namespace tavo::test {
namespace {

TEST(Calibration, ACalibratorsToneReadsItsLevelAndSetsTheSensitivity) {
    const double pascals = pascalOfLevel(94); // RMS
    EXPECT_NEAR(pascals, 1.0024, 1e-4);
    const double volts = 0.050 * pascals; // through 50 mV/Pa
    Bench bench;
    Analyzer& a = bench.a;
    analyseCalibratorTone(a, volts);
    FrameReadingsFollower follower;
    follower.follow(a);
    const ChannelReadings r = follower.readings().channel[0];
    ASSERT_TRUE(r.level && r.rms);

    const ChannelCalibration microphone{CalibratedUnit::Pascal, 0.050};
    EXPECT_NEAR(soundPressureLevel(inUnit(microphone, *r.level)), 94.0, 0.01);
    EXPECT_NEAR(soundPressureLevel(inUnit(microphone, *r.rms)), 94.0, 0.01);

    const std::optional<double> sensitivity = sensitivityFrom(*r.level, pascals);
    ASSERT_TRUE(sensitivity);
    EXPECT_NEAR(*sensitivity * 1000, 50.0, 0.05); // mV/Pa
    EXPECT_FALSE(sensitivityFrom(0, pascals));
    EXPECT_FALSE(sensitivityFrom(*r.level, 0));
}

TEST(Calibration, UnitsReadBackFromTheirSymbols) {
    for (const CalibratedUnit u :
         {CalibratedUnit::Volt, CalibratedUnit::Pascal, CalibratedUnit::MeterPerSecondSquared,
          CalibratedUnit::StandardGravity})
        EXPECT_EQ(unitOfSymbol(unitSymbol(u)), u);
    EXPECT_FALSE(unitOfSymbol("furlong"));
}

} // namespace
} // namespace tavo::test
