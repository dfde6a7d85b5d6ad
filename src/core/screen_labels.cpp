/*
 * Turns a screen's display mode, channel and view index into its two label captions. screenLabels
 * first forces the view that TIME, CORR and COH allow, then asks viewModeCaption for the mode
 * caption. When the view index is out of range, the caption falls back to empty and the view label
 * to MAG.
 */
#include "core/screen_labels.h"

namespace tavo {

std::optional<std::string> viewModeCaption(const std::string& mode, int ch, int v) {
    // An out-of-range channel or view gives no caption, so screenLabels falls back to an empty
    // one.
    if (ch < 0 || ch > 2 || v < 0 || v > 3) return std::nullopt;
    const std::string frame = kChannelCaptions[ch];
    if (mode == "TIME" || mode == "CORR") {
        if (v != 2) return std::nullopt;
        return mode + " " + frame;
    }
    // Example: SPEC on channel 1 with v 0 gives PWR SP ChB; any other v from 1 to 3 gives SPECT
    // ChB.
    if (mode == "SPEC") return (v == 0 ? "PWR SP " : "SPECT ") + frame;
    if (mode == "CRSP") return std::string(v == 0 ? "CRS PWR" : "CRS SPEC");
    if (mode == "XFER") return std::string("XFER");
    if (mode == "COH" && v == 0) return "COH " + frame;
    return std::nullopt;
}

ScreenLabels screenLabels(const std::string& mode, int ch, int view) {
    if (mode == "nyq") return {"Nyquist", ""};
    if (mode == "XFER" && (view == 4 || view == 5)) return {"XFER", kViewCaptions[view]};
    // TIME and CORR stand at REAL, COH at MAG; the others at the view chosen.
    const int v = mode == "TIME" || mode == "CORR" ? 2 : mode == "COH" ? 0 : view;
    // Example: XFER with view 7 fails the range check in viewModeCaption, so the labels are an
    // empty caption and MAG.
    return {viewModeCaption(mode, ch, v).value_or(""), kViewCaptions[v < 0 || v > 3 ? 0 : v]};
}

} // namespace tavo
