#pragma once
// The two labels of a screen — the mode label's caption ("PWR SP ChA", "CRS SPEC", "XFER") and
// the view label's ("MAG" … "IMAG") — as the mode buttons and then a view button leave them.
// Every saved frame file is headed by them, whichever face writes it.

#include <optional>
#include <string>

namespace tavo {

// The channel frames' captions: ChA, ChB and the cross pair.
inline constexpr const char* kChannelCaptions[3] = {"ChA", "ChB", "CROSS"};
// The view buttons' captions, index 0 … 3, then the transfer function's own views (View menu),
// 4 and 5.
inline constexpr const char* kViewCaptions[6] = {"MAG",  "PHASE",     "REAL",
                                                 "IMAG", "UNWRAPPED", "GROUPDELAY"};

// The mode label's caption a view button v (0 … 3) gives a screen showing mode (dispmode) of
// channel ch; nothing where mode has no such view (TIME and CORR have REAL only, COH MAG only,
// the Nyquist plot none).
std::optional<std::string> viewModeCaption(const std::string& mode, int ch, int v);

struct ScreenLabels {
    std::string caption; // the mode label
    std::string view;    // the view label
};

// The labels of a screen showing mode of channel ch, chosen by its mode button and then, for
// SPEC, CRSP and XFER, the view button view (0 … 3; 0 is what the mode button leaves), or for
// XFER the View menu's unwrapped phase (4) or group delay (5).
ScreenLabels screenLabels(const std::string& mode, int ch, int view);

} // namespace tavo
