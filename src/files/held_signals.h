#pragma once
// Holding back the signals that end a program (SIGINT, SIGTERM, SIGHUP) for a few steps that
// must not be cut apart, such as making a temporary file and telling its handler the name.
// A signal that arrives meanwhile is delivered when the hold ends.

#include <signal.h>

namespace tavo {

class HeldSignals {
  public:
    // Holds the signals when hold is true; does nothing otherwise.
    explicit HeldSignals(bool hold);
    // Lets the signals through again as before.
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

  private:
    sigset_t before_{};
    bool held_ = false;
};

} // namespace tavo
