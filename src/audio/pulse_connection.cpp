/*
 * Wraps one PulseAudio threaded main loop and its context. The constructor only creates them, with
 * the context's state callback waking waiters. connect() starts connecting, starts the loop thread
 * and blocks until the context is ready or has failed. finish(), waitReady() and close() are for
 * callers that already hold the Lock. The destructor stops the loop before disconnecting the
 * context.
 */
#include "audio/pulse_connection.h"

namespace tavo::audio {

std::string pulseErrorText(pa_context* context) {
    // A null context gives the server's unknown-error text instead of being asked for its error
    // number.
    return pa_strerror(context ? pa_context_errno(context) : PA_ERR_UNKNOWN);
}

PulseConnection::PulseConnection() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "TAVO");
    // Without this callback nothing would signal the wait() in connect(), and it would never wake.
    if (context_) pa_context_set_state_callback(context_, &PulseConnection::stateChanged, this);
}

PulseConnection::~PulseConnection() {
    // Only a loop that was actually started is stopped, and it stops before the context is cleared
    // and released.
    if (started_) pa_threaded_mainloop_stop(loop_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) pa_threaded_mainloop_free(loop_);
}

void PulseConnection::stateChanged(pa_context*, void* self) {
    static_cast<PulseConnection*>(self)->signal();
}

bool PulseConnection::connect() {
    if (!loop_ || !context_) {
        why_ = "the sound system could not be set up";
        return false;
    }
    // PA_CONTEXT_NOAUTOSPAWN: a missing server is reported, never started.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        why_ = "no sound server: " + pulseErrorText(context_);
        return false;
    }
    // The lock is taken before the loop thread starts, so no state change can be signalled between
    // reading the state and calling wait(), which releases the lock while it sleeps.
    const Lock lock(*this);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        why_ = "the sound system could not be set up";
        return false;
    }
    started_ = true;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) return true;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            why_ = "no sound server: " + pulseErrorText(context_);
            return false;
        }
        wait();
    }
}

bool PulseConnection::finish(pa_operation* op) {
    if (!op) return false;
    // Waiting also ends when the context fails, since a dead connection never finishes the
    // operation.
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING &&
           PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        wait();
    const bool done = pa_operation_get_state(op) == PA_OPERATION_DONE;
    pa_operation_unref(op);
    return done;
}

bool PulseConnection::waitReady(pa_stream* stream) {
    while (pa_stream_get_state(stream) == PA_STREAM_CREATING) wait();
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

void PulseConnection::close(pa_stream*& stream) {
    if (!stream) return;
    // The callbacks are cleared before disconnecting, so no callback reaches an owner that is
    // closing the stream.
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

} // namespace tavo::audio
