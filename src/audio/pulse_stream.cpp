/*
 * Opens one PulseAudio stream on a fresh PulseConnection and waits until it runs. It records only
 * the first fault it meets, whether that fault is set on the calling thread during open() or by
 * stateChanged() on the loop thread. close() releases the stream under the loop's lock, then the
 * connection.
 */
#include "audio/pulse_stream.h"

namespace tavo::audio {

bool PulseStream::open(const char* name, const pa_sample_spec& spec, const Connect& connect) {
    pulse_ = std::make_unique<PulseConnection>();
    if (!pulse_->connect()) {
        setFault(pulse_->why());
        pulse_.reset();
        return false;
    }
    const PulseConnection::Lock lock(*pulse_);
    stream_ = pa_stream_new(pulse_->context(), name, &spec, nullptr);
    if (!stream_) {
        setFault(pulseErrorText(pulse_->context()));
        return false;
    }
    pa_stream_set_state_callback(stream_, &PulseStream::stateChanged, this);
    // connect runs under the lock, so the callbacks it sets cannot fire before it returns;
    // waitReady() is woken by stateChanged().
    if (connect(stream_) < 0 || !pulse_->waitReady(stream_)) {
        setFault(pulseErrorText(pulse_->context()));
        return false;
    }
    return true;
}

void PulseStream::close() {
    if (!pulse_) return;
    {
        const PulseConnection::Lock lock(*pulse_);
        PulseConnection::close(stream_);
    }
    // The connection, and with it the loop, is destroyed only after the Lock's scope has ended and
    // the stream is released.
    pulse_.reset();
}

std::string PulseStream::fault() const {
    const std::lock_guard lock(mutex_);
    return fault_;
}

void PulseStream::setFault(const std::string& why) {
    const std::lock_guard lock(mutex_);
    // Later faults are dropped, so the cause that is reported is the earliest one.
    if (fault_.empty()) fault_ = why;
}

void PulseStream::stateChanged(pa_stream* stream, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        // A stream that may not move ends when its device goes; a lost server ends the
        // context as well.
        pa_context* context = pa_stream_get_context(stream);
        if (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            s->setFault(s->gone_);
        else
            s->setFault("the connection to the sound server was lost");
    }
    // Signalled on every state change, which is what wakes waitReady().
    s->pulse_->signal();
}

} // namespace tavo::audio
