#pragma once
// A one-line progress bar on the standard error while it is a terminal: the share done,
// frames per second and the time left. Silent otherwise, so scripts and logs stay clean.

#include <chrono>
#include <cstdio>
#include <string>

namespace tavo::cli {

class ProgressBar {
  public:
    // Shows on out only when enabled (the caller decides whether out is a terminal).
    ProgressBar(std::FILE* out, bool enabled);
    // Reports the share done (0 … 1) after frames frames; redraws at most a few times a second.
    void update(double done, long long frames);
    // Clears the line.
    void finish();

    // The line shown for a share done, frames per second and seconds left (negative: unknown).
    static std::string line(double done, double framesPerSecond, double secondsLeft);

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE* out_;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point begin_, last_;
};

} // namespace tavo::cli
