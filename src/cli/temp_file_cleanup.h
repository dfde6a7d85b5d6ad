#pragma once
// While the final output is written, SIGINT, SIGTERM and SIGHUP first remove the temporary
// file the write has beside its target and then end the program as the signal asks, so an
// interrupted run leaves the old file and nothing else.

#include "files/save_target.h"

#include <array>
#include <signal.h>

namespace tavo::cli {

class TempFileCleanup {
  public:
    // Installs the handlers (a signal the program was started to ignore stays ignored). One
    // at a time: the handlers share the one record a signal handler can reach.
    TempFileCleanup();
    // Forgets the file and puts the earlier handlers back.
    ~TempFileCleanup();
    TempFileCleanup(const TempFileCleanup&) = delete;
    TempFileCleanup& operator=(const TempFileCleanup&) = delete;

    // The watch to hand to the write, recording the temporary file for the handlers.
    const TempFileWatch& watch() const { return watch_; }

  private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> before_{};
    std::array<bool, 3> installed_{};
    TempFileWatch watch_;
};

} // namespace tavo::cli
