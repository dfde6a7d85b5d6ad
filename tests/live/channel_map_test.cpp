/*
 * Checks the text that names which device channels feed ChA and ChB for a device with a given
 * channel count, and the map ownChannelMap gives a device by default.
 */
#include "live/channel_map.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

// a and b are the device channels that feed ChA and ChB, and -1 leaves a channel silent.
struct MapCase {
    int a, b;
    int deviceChannels;
    const char* text;
};

TEST(ChannelMap, TextSaysWhatFeedsChAAndChB) {
    // Two channels read as left and right, one as mono, and wider devices as 1-based numbers, so
    // channel 2 of 4 reads as 3.
    for (const MapCase& c : {MapCase{0, 1, 2, "[left,right]"}, MapCase{1, 0, 2, "[right,left]"},
                             MapCase{0, 0, 2, "[left,left]"}, MapCase{1, -1, 2, "[right,silent]"},
                             MapCase{0, 0, 1, "[mono,mono]"}, MapCase{0, -1, 1, "[mono,silent]"},
                             // A channel the device lacks is silent, as the ring makes it.
                             MapCase{0, 1, 1, "[mono,silent]"}, MapCase{2, 0, 4, "[3,1]"}}) {
        ChannelMap map;
        map.a = c.a;
        map.b = c.b;
        EXPECT_EQ(channelMapText(map, c.deviceChannels), c.text)
            << c.a << "," << c.b << " of " << c.deviceChannels;
    }
}

TEST(ChannelMap, ADeviceAsItIsFeedsChAFromItsFirstChannelAndChBFromItsSecond) {
    struct Own {
        int deviceChannels;
        const char* text;
    };
    // A mono device's second channel does not exist, so its default map leaves ChB silent.
    for (const Own& c : {Own{1, "[mono,silent]"}, Own{2, "[left,right]"}, Own{4, "[1,2]"}}) {
        const ChannelMap map = ownChannelMap(c.deviceChannels);
        EXPECT_EQ(channelMapText(map, c.deviceChannels), c.text) << c.deviceChannels;
        // The default map keeps the default-constructed volts scaling on both channels.
        EXPECT_EQ(map.voltsA, ChannelMap().voltsA);
        EXPECT_EQ(map.voltsB, ChannelMap().voltsB);
    }
}

} // namespace
} // namespace tavo::test
