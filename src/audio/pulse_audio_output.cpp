#include "audio/pulse_audio_output.h"

#include "live/live_messages.h"

namespace tavo::audio {

PulseAudioOutput::PulseAudioOutput(const AudioDevice& device, int rate, double voltsFullScale)
    : device_(device), rate_(rate), synth_(voltsFullScale) {}

PulseAudioOutput::~PulseAudioOutput() {
    stop();
}

std::string PulseAudioOutput::deviceName() const {
    return device_.description.toStdString();
}

std::string PulseAudioOutput::fault() const {
    const std::lock_guard lock(mutex_);
    return fault_;
}

void PulseAudioOutput::setFault(const std::string& why) {
    const std::lock_guard lock(mutex_);
    if (fault_.empty()) fault_ = why;
}

void PulseAudioOutput::setGenerators(const GeneratorSettings& settings) {
    synth_.set(settings);
}

bool PulseAudioOutput::start() {
    if (device_.isNull()) {
        setFault("no such output device");
        return false;
    }
    if (rate_ <= 0 || static_cast<std::uint32_t>(rate_) > PA_RATE_MAX) {
        setFault("the device does not support " + std::to_string(rate_) +
                 " Hz, 2 channels, 16 bit");
        return false;
    }
    pulse_ = std::make_unique<PulseConnection>();
    if (!pulse_->connect()) {
        setFault(pulse_->why());
        pulse_.reset();
        return false;
    }
    const PulseConnection::Lock lock(*pulse_);
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate_), 2};
    stream_ = pa_stream_new(pulse_->context(), "TAVO generators", &spec, nullptr);
    if (!stream_) {
        setFault(pulseErrorText(pulse_->context()));
        return false;
    }
    pa_stream_set_write_callback(stream_, &PulseAudioOutput::writable, this);
    pa_stream_set_state_callback(stream_, &PulseAudioOutput::stateChanged, this);
    // About 80 ms queued ahead: panel changes (passed on every 20 ms) are heard within
    // 100 ms, and a loop thread that wakes late on a busy machine still finds data queued.
    pa_buffer_attr attr{};
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(rate_ * 4 * 80 / 1000);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_playback(stream_, device_.id.constData(), &attr, flags, nullptr,
                                   nullptr) < 0) {
        setFault(pulseErrorText(pulse_->context()));
        return false;
    }
    if (!pulse_->waitReady(stream_)) {
        setFault(pulseErrorText(pulse_->context()));
        return false;
    }
    return true;
}

void PulseAudioOutput::stop() {
    if (!pulse_) return;
    {
        const PulseConnection::Lock lock(*pulse_);
        PulseConnection::close(stream_);
    }
    pulse_.reset();
}

void PulseAudioOutput::writable(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseAudioOutput*>(self)->write(bytes);
}

void PulseAudioOutput::write(std::size_t bytes) {
    const std::size_t frames = bytes / 4;
    if (frames == 0) return;
    block_.resize(2 * frames);
    synth_.render(block_.data(), frames, rate_);
    pa_stream_write(stream_, block_.data(), frames * 4, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseAudioOutput::stateChanged(pa_stream* stream, void* self) {
    auto* output = static_cast<PulseAudioOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        pa_context* context = pa_stream_get_context(stream);
        if (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            output->setFault(livetext::kOutputGone);
        else
            output->setFault("the connection to the sound server was lost");
    }
    output->pulse_->signal();
}

} // namespace tavo::audio
