#pragma once
// A two-channel sound input as the analyzer sees it: the ring its samples arrive in, the
// sampling rate, the device's name and how its channels feed ChA and ChB, how much input the
// device lost, and whether it failed.

#include "live/sample_ring.h"

#include <cstdint>
#include <string>

namespace tavo {

class AudioInput {
  public:
    virtual ~AudioInput() = default;
    // The samples captured so far, in volts.
    virtual const SampleRing& ring() const = 0;
    // Sample frames per second.
    virtual double rate() const = 0;
    // The device's description, as the user knows it.
    virtual std::string deviceName() const = 0;
    // What feeds ChA and ChB, as channelMapText() says it; empty for an input that has no
    // device channels to map.
    virtual std::string channelMap() const { return {}; }
    // Sample frames the device dropped because they were not read in time.
    virtual std::int64_t lost() const = 0;
    // Why the input stopped working; empty while it works.
    virtual std::string fault() const = 0;
    // Stops capturing; the ring keeps what it holds.
    virtual void stop() = 0;
    // The volts a full-scale sample stands for on ChA (0) or ChB (1).
    virtual double fullScale(int ch) const {
        (void)ch;
        return 1;
    }
};

} // namespace tavo
