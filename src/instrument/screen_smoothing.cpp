// The smoothing of the spectra the screens show: the smoothed view of a screen's buffers that
// the renderer, the cursor readout and (when chosen) SAVE read.
#include "instrument/analyzer.h"
#include "instrument/frame_writer.h"
#include "measure/smoothed_frame.h"

namespace tavo {

void Analyzer::setsmoothing(int fraction) {
    smoothing = fraction > 0 ? OctaveSmoothing(fraction).fraction() : 0;
    drawscreens();
}

FrameData Analyzer::shownframe(int s) {
    const FrameData d = screenFrameData(*this, s);
    if (smoothing == 0 || !SmoothedFrame::smooths(d.mode)) return d;
    if (!smoothed_) smoothed_ = std::make_unique<SmoothedFrame>();
    return smoothed_->apply(d, smoothing);
}

} // namespace tavo
