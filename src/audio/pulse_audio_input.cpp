#include "audio/pulse_audio_input.h"

#include "live/live_messages.h"

#include <algorithm>
#include <cstring>

namespace tavo::audio {

namespace {

// What may be captured but not yet delivered at any moment: the stream's fragments and the
// device's own latency, with room to spare.
constexpr double kInFlightSeconds = 0.2;

} // namespace

PulseAudioInput::PulseAudioInput(const AudioDevice& device, int rate, const ChannelMap& map)
    : device_(device), rate_(rate), map_(map),
      gaps_(static_cast<std::int64_t>(rate * kInFlightSeconds)) {
    channels_ = std::clamp(device.channels, 1, 2);
}

PulseAudioInput::~PulseAudioInput() {
    stop();
}

std::string PulseAudioInput::deviceName() const {
    return device_.description.toStdString();
}

std::int64_t PulseAudioInput::lost() const {
    return lost_.load();
}

std::string PulseAudioInput::fault() const {
    return stream_.fault();
}

bool PulseAudioInput::start() {
    if (device_.isNull()) {
        stream_.setFault("no such input device");
        return false;
    }
    if (rate_ <= 0 || static_cast<std::uint32_t>(rate_) > PA_RATE_MAX) {
        stream_.setFault("the device does not support " + std::to_string(rate_) + " Hz, " +
                         std::to_string(channels_) + " channel(s), 16 bit");
        return false;
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate_),
                              static_cast<std::uint8_t>(channels_)};
    return stream_.open("TAVO input", spec, [this](pa_stream* stream) {
        pa_stream_set_read_callback(stream, &PulseAudioInput::readable, this);
        pa_stream_set_moved_callback(stream, &PulseAudioInput::moved, this);
        // Fragments of about 20 ms: fresh frames, and a short delay to the screen. The server
        // holds at most a second for a program that stands still; beyond that it drops input,
        // and the stream's clock shows the gap.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(rate_ * channels_ * 2);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(rate_ / 50 * channels_ * 2);
        const auto flags =
            static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                           PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_DONT_MOVE);
        return pa_stream_connect_record(stream, device_.id.constData(), &attr, flags);
    });
}

void PulseAudioInput::stop() {
    stream_.close();
}

void PulseAudioInput::readable(pa_stream*, std::size_t, void* self) {
    static_cast<PulseAudioInput*>(self)->read();
}

void PulseAudioInput::read() {
    pa_stream* stream = stream_.get();
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
        if (!data) {
            // The server knows these frames are missing.
            const auto frames = static_cast<std::int64_t>(bytes / frameBytes);
            holes_ += frames;
            received_ += frames;
        } else {
            const auto* p = static_cast<const char*>(data);
            pending_.insert(pending_.end(), p, p + bytes);
        }
        pa_stream_drop(stream);
    }
    const std::size_t frames = pending_.size() / frameBytes;
    if (frames > 0) {
        // Copied out of the byte stream to keep the samples aligned.
        block_.resize(frames * static_cast<std::size_t>(channels_));
        std::memcpy(block_.data(), pending_.data(), frames * frameBytes);
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
        ring_.write(block_.data(), frames, channels_, map_);
        received_ += static_cast<std::int64_t>(frames);
    }
    // The stream's time runs with the device's capture: frames it says were captured but
    // that never arrived were lost on the way.
    pa_usec_t usec = 0;
    if (pa_stream_get_time(stream, &usec) == 0)
        gaps_.observe(static_cast<std::int64_t>(static_cast<double>(usec) * rate_ / 1e6),
                      received_);
    lost_ = holes_ + gaps_.lost();
}

void PulseAudioInput::moved(pa_stream* stream, void* self) {
    auto* input = static_cast<PulseAudioInput*>(self);
    const char* now = pa_stream_get_device_name(stream);
    if (!now || input->device_.id != QByteArray(now))
        input->stream_.setFault(livetext::kInputMoved);
}

} // namespace tavo::audio
