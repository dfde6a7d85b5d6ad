#pragma once
// How the channels of a sound device feed ChA and ChB, and the volts a full-scale sample
// stands for on each.

namespace tavo {

struct ChannelMap {
    // Device channel feeding ChA and ChB; -1 leaves the analyzer channel silent.
    int a = 0;
    int b = 1;
    // Volts of a full-scale sample (1.0 after conversion) on ChA and ChB.
    double voltsA = 1;
    double voltsB = 1;
};

} // namespace tavo
