/*
 * Names each of ChA's and ChB's feeds from the device's channel count and joins the two into the
 * panel's text; ownChannelMap takes a device's first two channels as they are.
 */
#include "live/channel_map.h"

namespace tavo {

namespace {

std::string feedText(int channel, int deviceChannels) {
    if (channel < 0 || channel >= deviceChannels) return "silent";
    if (deviceChannels == 1) return "mono";
    if (deviceChannels == 2) return channel == 0 ? "left" : "right";
    // With three or more device channels a feed is named by its one-based number, so channel 2
    // reads "3".
    return std::to_string(channel + 1);
}

} // namespace

ChannelMap ownChannelMap(int deviceChannels) {
    ChannelMap map;
    map.a = 0;
    map.b = deviceChannels >= 2 ? 1 : -1;
    return map;
}

std::string channelMapText(const ChannelMap& map, int deviceChannels) {
    return "[" + feedText(map.a, deviceChannels) + "," + feedText(map.b, deviceChannels) + "]";
}

} // namespace tavo
