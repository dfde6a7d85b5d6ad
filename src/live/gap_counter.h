#pragma once
// Counts the sample frames an input lost on the way from the device: the device's own clock
// says how many frames it has captured, the adapter knows how many arrived. A shortfall larger
// than what may be in flight is input that never arrived (the count includes the frames in
// flight at that moment, a small excess); the count only grows.

#include <cstdint>

namespace tavo {

class GapCounter {
  public:
    // inFlight: frames that may be captured but not yet delivered at any moment.
    explicit GapCounter(std::int64_t inFlight) : inFlight_(inFlight) {}

    // Compares the device's count of captured frames with the frames received so far.
    void observe(std::int64_t captured, std::int64_t received);
    // Frames lost so far.
    std::int64_t lost() const { return lost_; }

  private:
    std::int64_t inFlight_;
    std::int64_t lost_ = 0;
};

} // namespace tavo
