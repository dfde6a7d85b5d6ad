#pragma once
// How the channels of a sound device feed ChA and ChB, and the volts a full-scale sample
// stands for on each.

#include <string>

namespace tavo {

struct ChannelMap {
    // Device channel feeding ChA and ChB; -1 leaves the analyzer channel silent.
    int a = 0;
    int b = 1;
    // Volts of a full-scale sample (1.0 after conversion) on ChA and ChB.
    double voltsA = 1;
    double voltsB = 1;
};

// The map of a device taken as it is: ChA from its first channel, ChB from its second, or
// silent when it has only one.
ChannelMap ownChannelMap(int deviceChannels);

// What feeds ChA and ChB from a device with deviceChannels channels, as the panel shows it:
// "[left,right]", "[mono,silent]", "[right,left]"… A channel the device does not have is
// silent, as the ring makes it.
std::string channelMapText(const ChannelMap& map, int deviceChannels);

} // namespace tavo
