/*
 * Adds one column to the spectrogram ring for each new analyzer frame. follow skips frames already
 * seen, resizes the ring when nline or df changes, and computes the chosen signal. setSignal
 * clears the ring.
 */
#include "instrument/spectrogram_feed.h"

#include "instrument/analyzer.h"

namespace tavo {

void SpectrogramFeed::setSignal(SpectrogramSignal signal) {
    if (signal == signal_) return;
    signal_ = signal;
    clear();
}

void SpectrogramFeed::clear() {
    // With nline_ set to -1, the next new frame resizes the ring.
    nline_ = -1;
    ring_.reset(0, 1);
    column_ = {};
}

bool SpectrogramFeed::follow(const Analyzer& a) {
    // Returns false when no frame has arrived since the last call.
    if (a.framecount == seen_) return false;
    seen_ = a.framecount;
    if (a.nline != nline_ || a.df != df_) {
        nline_ = a.nline;
        df_ = a.df;
        ring_.reset(nline_ + 1, SpectrogramRing::capacityFor(nline_ + 1, bytes_, capacity_));
        column_ = std::vector<double>(static_cast<std::size_t>(nline_) + 1);
    }
    frameValues(signal_, a.pwrsp.column(0), a.pwrsp.column(1), a.crsre.data(), a.crsim.data(),
                nline_ + 1, column_.data());
    ring_.push(a.frametime, column_.data());
    return true;
}

} // namespace tavo
