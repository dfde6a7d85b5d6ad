#pragma once
// The generators played out through the PulseAudio client library: a playback stream whose
// requests for data the generator synthesiser answers with 16-bit stereo frames (A left,
// B right), on the server's loop thread. The stream stays on the chosen device.

#include "audio/audio_devices.h"
#include "audio/pulse_stream.h"
#include "live/audio_output.h"
#include "live/live_messages.h"

#include <vector>

namespace tavo::audio {

class PulseAudioOutput : public AudioOutput {
  public:
    PulseAudioOutput(const AudioDevice& device, int rate, double voltsFullScale);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    // Connects to the server and starts playing; false with fault() saying why when it
    // cannot.
    bool start();

    void setGenerators(const GeneratorSettings& settings) override;
    void setStimulus(const StimulusOutput& stimulus) override;
    std::string deviceName() const override;
    std::string fault() const override;
    void stop() override;

  private:
    static void writable(pa_stream* stream, std::size_t bytes, void* self);
    void write(std::size_t bytes);

    AudioDevice device_;
    int rate_;
    GeneratorSynth synth_;
    StimulusPlayer stimulus_;
    double voltsFullScale_;
    PulseStream stream_{livetext::kOutputGone};
    std::vector<std::int16_t> block_; // loop thread only
    std::vector<float> mixed_;        // loop thread only
};

} // namespace tavo::audio
