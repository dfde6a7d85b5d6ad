#pragma once
// A sound card input through the PulseAudio client library: a record stream whose data the
// server's loop thread copies into the sample ring (mapped and scaled into ChA and ChB); the
// analysis runs on the window thread. The stream stays on the chosen device: a device that
// goes away ends it instead of letting the server move it elsewhere.

#include "audio/audio_devices.h"
#include "audio/pulse_stream.h"
#include "live/audio_input.h"
#include "live/gap_counter.h"
#include "live/live_messages.h"

#include <atomic>
#include <vector>

namespace tavo::audio {

class PulseAudioInput : public AudioInput {
  public:
    PulseAudioInput(const AudioDevice& device, int rate, const ChannelMap& map);
    ~PulseAudioInput() override;
    PulseAudioInput(const PulseAudioInput&) = delete;
    PulseAudioInput& operator=(const PulseAudioInput&) = delete;

    // Connects to the server and starts capturing; false with fault() saying why when it
    // cannot.
    bool start();

    const SampleRing& ring() const override { return ring_; }
    double rate() const override { return rate_; }
    std::string deviceName() const override;
    std::string channelMap() const override { return channelMapText(map_, channels_); }
    std::int64_t lost() const override;
    std::string fault() const override;
    void stop() override;
    double fullScale(int ch) const override { return ch == 0 ? map_.voltsA : map_.voltsB; }

    // Device channels the input is opened with (1 or 2).
    int channels() const { return channels_; }

  private:
    static void readable(pa_stream* stream, std::size_t bytes, void* self);
    static void moved(pa_stream* stream, void* self);
    void read();

    AudioDevice device_;
    int rate_;
    ChannelMap map_;
    int channels_ = 2;
    SampleRing ring_;
    PulseStream stream_{livetext::kInputGone};
    // Loop thread only: samples of a read, aligned, and bytes of an unfinished frame.
    std::vector<std::int16_t> block_;
    std::vector<char> pending_;
    std::int64_t received_ = 0; // frames delivered or reported missing by the server
    std::int64_t holes_ = 0;    // frames the server reported missing
    GapCounter gaps_;
    std::atomic<std::int64_t> lost_{0};
};

} // namespace tavo::audio
