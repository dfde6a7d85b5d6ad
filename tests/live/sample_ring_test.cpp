/*
 * Tests SampleRing, a fixed-capacity two-channel buffer addressed by absolute frame position that
 * keeps only the newest frames. It also checks writes from interleaved 16-bit device frames, where
 * a ChannelMap picks the device channel for ChA and ChB and scales it.
 */
#include "live/sample_ring.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tavo::test {
namespace {

TEST(SampleRing, KeepsTheNewestFramesAndRefusesOverwrittenOnes) {
    // With capacity 8, writing 12 frames leaves positions 4 to 11, so oldest() is 12 - 8 = 4.
    SampleRing ring(8);
    std::vector<double> a(12), b(12);
    for (int i = 0; i < 12; ++i) {
        a[static_cast<std::size_t>(i)] = i;
        b[static_cast<std::size_t>(i)] = -i;
    }
    ring.write(a.data(), b.data(), 12);
    EXPECT_EQ(ring.written(), 12);
    EXPECT_EQ(ring.oldest(), 4);
    std::array<double, 4> out{};
    ASSERT_TRUE(ring.copy(6, 4, 0, out.data()));
    EXPECT_EQ(out, (std::array<double, 4>{6, 7, 8, 9}));
    ASSERT_TRUE(ring.copy(8, 4, 1, out.data()));
    EXPECT_EQ(out, (std::array<double, 4>{-8, -9, -10, -11}));
    // Positions 3 to 6 begin below the oldest kept frame, 4, so the copy is refused. Positions 9
    // to 12 run past the last written frame, 11, so that copy is refused too.
    EXPECT_FALSE(ring.copy(3, 4, 0, out.data())); // overwritten
    EXPECT_FALSE(ring.copy(9, 4, 0, out.data())); // not yet written
    // Clearing sets written() back to 0, so no position can be read.
    ring.clear();
    EXPECT_EQ(ring.written(), 0);
    EXPECT_FALSE(ring.copy(0, 1, 0, out.data()));
}

struct MapCase {
    const char* name;
    int channels;
    ChannelMap map;
    double a, b; // expected volts for the frame {16384, -8192} (or {16384} on mono)
};

class SampleRingMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(SampleRingMapping, MapsAndScalesDeviceChannels) {
    const MapCase& c = GetParam();
    const std::array<std::int16_t, 2> frame{16384, -8192};
    SampleRing ring(4);
    ring.write(frame.data(), 1, c.channels, c.map);
    // The value 99 shows if copy leaves a slot unwritten.
    double a = 99, b = 99;
    ASSERT_TRUE(ring.copy(0, 1, 0, &a));
    ASSERT_TRUE(ring.copy(0, 1, 1, &b));
    EXPECT_DOUBLE_EQ(a, c.a);
    EXPECT_DOUBLE_EQ(b, c.b);
}

// The volts factors scale the full-scale fraction: 16384/32768 = 0.5 times 2 gives 1.0, and
// -8192/32768 = -0.25 times 10 gives -2.5. A silent channel and a channel the mono device lacks
// both read 0.
INSTANTIATE_TEST_SUITE_P(Cases, SampleRingMapping,
                         ::testing::Values(MapCase{"straight", 2, {0, 1, 1, 1}, 0.5, -0.25},
                                           MapCase{"swapped", 2, {1, 0, 1, 1}, -0.25, 0.5},
                                           MapCase{"scaled", 2, {0, 1, 2, 10}, 1.0, -2.5},
                                           MapCase{"monoBoth", 1, {0, 0, 1, 1}, 0.5, 0.5},
                                           MapCase{"monoSilentB", 1, {0, -1, 1, 1}, 0.5, 0},
                                           MapCase{"missingChannel", 1, {0, 1, 1, 1}, 0.5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
