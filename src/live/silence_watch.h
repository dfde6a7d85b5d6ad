#pragma once
// Notices an input that has stopped delivering: the ring's write position has not moved for
// longer than a limit while the watch was looking. Times are given by the caller, so the
// watch itself keeps no clock.

#include <chrono>
#include <cstdint>

namespace tavo {

class SilenceWatch {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SilenceWatch(Clock::duration limit = std::chrono::milliseconds(500)) : limit_(limit) {}

    // Starts watching from ring position written at time now.
    void restart(std::int64_t written, Clock::time_point now);
    // Notes the ring position at time now; true when it has stood still for longer than the
    // limit. A look that comes more than the limit after the previous one starts the count
    // afresh: the program, not the device, stood still in between (a modal dialog, a
    // stopped process), and the samples of that time may still be on their way.
    bool silent(std::int64_t written, Clock::time_point now);
    Clock::duration limit() const { return limit_; }

  private:
    Clock::duration limit_;
    std::int64_t written_ = 0;
    Clock::time_point moved_{};
    Clock::time_point looked_{};
};

} // namespace tavo
