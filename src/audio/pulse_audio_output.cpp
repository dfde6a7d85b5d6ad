/*
 * Plays the generator synthesiser, with any stimulus mixed in, on a PulseAudio playback stream
 * opened through PulseStream. start() checks the device and the rate. It then hands PulseStream a
 * connect step that installs writable() and asks the server to keep about 80 ms queued. From then
 * on the server's loop thread calls writable() whenever it wants bytes, and write() renders,
 * mixes, converts and sends exactly that many. stop() and the destructor close the stream, and no
 * write callback runs after that.
 */
#include "audio/pulse_audio_output.h"

namespace tavo::audio {

PulseAudioOutput::PulseAudioOutput(const AudioDevice& device, int rate, double voltsFullScale)
    : device_(device), rate_(rate), synth_(voltsFullScale), voltsFullScale_(voltsFullScale) {}

PulseAudioOutput::~PulseAudioOutput() {
    stop();
}

std::string PulseAudioOutput::deviceName() const {
    return device_.description.toStdString();
}

std::string PulseAudioOutput::fault() const {
    return stream_.fault();
}

void PulseAudioOutput::setGenerators(const GeneratorSettings& settings) {
    synth_.set(settings);
}

bool PulseAudioOutput::start() {
    if (device_.isNull()) {
        stream_.setFault("no such output device");
        return false;
    }
    // A rate that is not positive or is above PA_RATE_MAX is refused before the server is asked,
    // with the same wording as a device that cannot take the format.
    if (rate_ <= 0 || static_cast<std::uint32_t>(rate_) > PA_RATE_MAX) {
        stream_.setFault("the device does not support " + std::to_string(rate_) +
                         " Hz, 2 channels, 16 bit");
        return false;
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate_), 2};
    return stream_.open("TAVO generators", spec, [this](pa_stream* stream) {
        pa_stream_set_write_callback(stream, &PulseAudioOutput::writable, this);
        // About 80 ms queued ahead: panel changes (passed on every 20 ms) are heard within
        // 100 ms, and a loop thread that wakes late on a busy machine still finds data queued.
        pa_buffer_attr attr{};
        attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = static_cast<std::uint32_t>(-1);
        // A frame is 4 bytes (two 16-bit channels), so at 48000 Hz this is 48000 * 4 * 80 / 1000 =
        // 15360 bytes; the fields left at -1 are the server's choice.
        attr.tlength = static_cast<std::uint32_t>(rate_ * 4 * 80 / 1000);
        const auto flags =
            static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        return pa_stream_connect_playback(stream, device_.id.constData(), &attr, flags, nullptr,
                                          nullptr);
    });
}

void PulseAudioOutput::stop() {
    stream_.close();
}

void PulseAudioOutput::writable(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseAudioOutput*>(self)->write(bytes);
}

void PulseAudioOutput::setStimulus(const StimulusOutput& stimulus) {
    stimulus_.set(stimulus);
}

void PulseAudioOutput::write(std::size_t bytes) {
    // The server's count is cut down to whole stereo frames; a request of under 4 bytes writes
    // nothing.
    const std::size_t frames = bytes / 4;
    if (frames == 0) return;
    block_.resize(2 * frames);
    mixed_.resize(2 * frames);
    synth_.render(mixed_.data(), frames, rate_);
    // Both sources are summed as floats in mixed_ and converted to 16 bit once, after the stimulus
    // has been added to the generators.
    stimulus_.mix(mixed_.data(), frames, rate_, voltsFullScale_);
    GeneratorSynth::toPcm16(mixed_.data(), block_.data(), 2 * frames);
    pa_stream_write(stream_.get(), block_.data(), frames * 4, nullptr, 0, PA_SEEK_RELATIVE);
}

} // namespace tavo::audio
