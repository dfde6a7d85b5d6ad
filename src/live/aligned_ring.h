#pragma once
// The live input with ChB's delay after ChA taken out before the analysis: every sample that
// arrives goes once through a DelayCompensation into a ring of its own, which the live source
// then cuts its frames from and searches for triggers, as it does the input's ring. Only the
// samples new since the last tick are processed.

#include "live/sample_ring.h"
#include "measure/delay_compensation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavo {

class AlignedRing {
  public:
    explicit AlignedRing(std::size_t capacity);

    // Brings the ring up to the input's newest sample, ChB's delay of delayMs (ms after ChA)
    // taken out at rate. True when the ring started again (first use, another delay or rate,
    // samples lost because the ring fell behind the input): positions from before then are
    // gone.
    bool follow(const SampleRing& input, double delayMs, double rate);
    const SampleRing& ring() const { return ring_; }
    // The input position whose ChA the ring's position p holds.
    std::int64_t inputPosition(std::int64_t p) const;

  private:
    void restart(const SampleRing& input, double delayMs, double rate);

    SampleRing ring_;
    std::unique_ptr<DelayCompensation> comp_;
    double delayMs_ = 0, rate_ = 0;
    std::int64_t start_ = 0; // the input position the ring's position 0 took in
    std::int64_t done_ = 0;  // the input position after the last one taken in
    std::vector<double> in_[2], out_[2];
};

} // namespace tavo
