#pragma once
// A screen's spectra smoothed over a fraction of an octave, as the screen shows them and, on
// request, saves them: the channel spectrum (SPEC), the cross spectrum (CRSP) and the transfer
// function (XFER). Levels are averaged as powers (a power spectrum and the cross spectrum's
// magnitude, both in V², as they are; the magnitude of an amplitude spectrum or of the transfer
// function as the root of the mean square); the phase is that of the complex mean. Line 0 is
// kept as it is, and a line whose band holds a value that is not a number is not a number.
//
// Only what d's view shows is formed (a level alone for MAG, a direction alone for the phases),
// so the FrameData returned holds d's view: it points into the object's own buffers and stays
// valid until the next apply.

#include "files/frame_rows.h"
#include "measure/octave_smoothing.h"

#include <complex>
#include <optional>
#include <vector>

namespace tavo {

class SmoothedFrame {
  public:
    // d itself when fraction is 0 or d's mode has no spectrum to smooth, otherwise d with the
    // spectra its mode reads replaced by their 1/fraction-octave smoothing.
    FrameData apply(const FrameData& d, int fraction);

    // Whether a mode's values are smoothed ("SPEC", "CRSP", "XFER").
    static bool smooths(std::string_view mode);

  private:
    void smoothSpectrum(const FrameData& d, OctaveSmoothing& s, FrameData& out);
    void smoothCross(const FrameData& d, OctaveSmoothing& s, bool transfer, FrameData& out);
    // The levels and complex means of values_ and levels_, each only where the view reads it.
    void smoothParts(OctaveSmoothing& s, std::size_t lines, bool levels, bool directions);

    std::optional<OctaveSmoothing> smoothing_;
    std::vector<std::complex<double>> values_, means_;
    std::vector<double> levels_, meanLevels_, re_, im_, power_;
};

} // namespace tavo
