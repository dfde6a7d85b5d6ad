#pragma once
// One PulseAudio stream on a connection of its own, and the first fault it met. The input
// and the output differ only in how they connect the stream and move samples; opening,
// waiting until the server is ready, noticing the end of the stream and closing are here.

#include "audio/pulse_connection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tavo::audio {

class PulseStream {
  public:
    // gone: the fault when the server ends the stream while the connection stays (its
    // device went away).
    explicit PulseStream(std::string gone) : gone_(std::move(gone)) {}
    ~PulseStream() { close(); }
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Sets the stream's own callbacks and connects it; below zero when the server refuses.
    using Connect = std::function<int(pa_stream*)>;
    // Connects to the server, makes the stream, lets connect set it up under the loop's lock
    // and waits until the stream runs; false with fault() saying why.
    bool open(const char* name, const pa_sample_spec& spec, const Connect& connect);
    // Stops the stream and lets go of the server; nothing is called back afterwards.
    void close();

    // The stream, for the callbacks on the loop thread (null when closed).
    pa_stream* get() const { return stream_; }
    // The first fault, or empty; set from either thread.
    std::string fault() const;
    void setFault(const std::string& why);

  private:
    static void stateChanged(pa_stream* stream, void* self);

    std::string gone_;
    std::unique_ptr<PulseConnection> pulse_;
    pa_stream* stream_ = nullptr;
    mutable std::mutex mutex_;
    std::string fault_;
};

} // namespace tavo::audio
