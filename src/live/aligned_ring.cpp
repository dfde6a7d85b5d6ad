#include "live/aligned_ring.h"

#include <algorithm>

namespace tavo {

AlignedRing::AlignedRing(std::size_t capacity) : ring_(capacity) {}

void AlignedRing::restart(const SampleRing& input, double delayMs, double rate) {
    comp_ = std::make_unique<DelayCompensation>(rate);
    // Taking out ChB's delay d holds ChA back by d: ChB's sample at t + d meets ChA's at t.
    comp_->setDelayMs(-delayMs);
    delayMs_ = delayMs;
    rate_ = rate;
    ring_.clear();
    // The filter starts from silence, as a stream does; what comes before the newest samples
    // is not taken in again.
    start_ = done_ = input.written();
}

bool AlignedRing::follow(const SampleRing& input, double delayMs, double rate) {
    bool restarted = false;
    const std::int64_t written = input.written();
    if (!comp_ || delayMs != delayMs_ || rate != rate_ || written < done_ ||
        input.oldest() > done_) {
        restart(input, delayMs, rate);
        restarted = true;
    }
    constexpr std::int64_t kPiece = 4096;
    while (done_ < written) {
        const auto n = static_cast<std::size_t>(std::min(kPiece, written - done_));
        for (int ch = 0; ch < 2; ++ch) {
            in_[ch].resize(n);
            out_[ch].resize(n);
        }
        if (!input.copy(done_, n, 0, in_[0].data()) || !input.copy(done_, n, 1, in_[1].data())) {
            // Overwritten meanwhile: start again from the newest samples.
            restart(input, delayMs, rate);
            return true;
        }
        comp_->process(in_[0].data(), in_[1].data(), out_[0].data(), out_[1].data(), n);
        ring_.write(out_[0].data(), out_[1].data(), n);
        done_ += static_cast<std::int64_t>(n);
    }
    return restarted;
}

std::int64_t AlignedRing::inputPosition(std::int64_t p) const {
    return start_ + p - (comp_ ? static_cast<std::int64_t>(comp_->lagA()) : 0);
}

} // namespace tavo
