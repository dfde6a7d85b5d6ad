#include "live/gap_counter.h"

namespace tavo {

void GapCounter::observe(std::int64_t captured, std::int64_t received) {
    const std::int64_t shortfall = captured - received;
    // Frames in flight make the shortfall wobble below the margin; beyond it, frames went
    // missing. A lost stretch stays missing for good, so the largest shortfall seen counts.
    if (shortfall > inFlight_ && shortfall > lost_) lost_ = shortfall;
}

} // namespace tavo
