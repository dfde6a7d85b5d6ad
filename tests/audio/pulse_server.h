#pragma once
// A private PulseAudio server for the tests: its own runtime directory, a pipe source
// "tavo_in" fed through in.fifo and a pipe sink "tavo_out" drained through out.fifo, both
// 48 kHz 16-bit stereo, and a mono 44.1 kHz pipe source "tavo_mono" (mono.fifo). The process's
// sound clients find it through XDG_RUNTIME_DIR.

#include <string>

namespace tavo::test {

class PulseServer {
  public:
    // Starts the server and points this process at it; check running() afterwards.
    PulseServer();
    // Stops the server and removes its directory.
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return running_; }
    // Stops the server now (as a crash or a user would), leaving the directory.
    void kill();
    // Starts the server again in the same directory, with the same devices (after kill()).
    bool restart();
    // Removes the pipe source tavo_in from the running server, as unplugging a card would.
    bool unloadSource();
    const std::string& dir() const { return dir_; }
    std::string inFifo() const { return dir_ + "/in.fifo"; }
    std::string outFifo() const { return dir_ + "/out.fifo"; }

  private:
    bool start();
    std::string env() const;
    std::string dir_;
    bool running_ = false;
};

// Points this process at a server that does not exist (no sound devices at all).
void useNoServer();

} // namespace tavo::test
