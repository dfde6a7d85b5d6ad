#pragma once
// One connection to the PulseAudio server: a threaded main loop and a context of its own.
// Every device listing and every stream makes a new one, so a server that was restarted is
// simply met again; nothing is kept from an earlier connection.

#include <pulse/pulseaudio.h>

#include <string>

namespace tavo::audio {

class PulseConnection {
  public:
    PulseConnection();
    // Stops the loop thread and lets go of the server.
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects and waits until the server answers; false, with why() saying why, when it
    // cannot. Never starts a server of its own.
    bool connect();
    const std::string& why() const { return why_; }

    pa_context* context() const { return context_; }
    pa_threaded_mainloop* loop() const { return loop_; }
    // Waits until a callback signals; call with the lock held.
    void wait() { pa_threaded_mainloop_wait(loop_); }
    // Wakes wait(); called from callbacks on the loop thread.
    void signal() { pa_threaded_mainloop_signal(loop_, 0); }
    // Waits with the lock held until op has finished (or the connection failed), then lets
    // go of it; false when it did not complete.
    bool finish(pa_operation* op);
    // With the lock held: waits until a just-connected stream is ready; false when it failed.
    bool waitReady(pa_stream* stream);
    // With the lock held: silences every callback of the stream, disconnects and releases it.
    static void close(pa_stream*& stream);

    // Holds the loop's lock for a scope: every call into the context or a stream from
    // another thread needs it.
    class Lock {
      public:
        explicit Lock(const PulseConnection& c) : loop_(c.loop_) {
            pa_threaded_mainloop_lock(loop_);
        }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* loop_;
    };

  private:
    static void stateChanged(pa_context* context, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool started_ = false;
    std::string why_;
};

// The server's text for the context's last error.
std::string pulseErrorText(pa_context* context);

} // namespace tavo::audio
