#pragma once
// The ring of a test-fed input, as the engine sees a sound card at 48 kHz.

#include "live/audio_input.h"
#include "live/sample_ring.h"

#include <cstdint>
#include <string>

class FedInput : public tavo::AudioInput {
  public:
    const tavo::SampleRing& ring() const override { return ring_; }
    double rate() const override { return 48000; }
    std::string deviceName() const override { return "bench"; }
    std::int64_t lost() const override { return 0; }
    std::string fault() const override { return {}; }
    void stop() override {}
    tavo::SampleRing ring_;
};
