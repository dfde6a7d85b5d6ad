// Amplitude correction of both channels' lines: power and cross spectra, formed afterwards,
// scale by the coherent gain's square; transfer function and coherence are ratios and stay as
// they are.
#include "analysis/window_shapes.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::correctamplitude() {
    for (int ch = 0; ch < 2; ++ch)
        correctAmplitude(wintab.column(winidx), static_cast<std::size_t>(npoint), specre.column(ch),
                         specim.column(ch), static_cast<std::size_t>(nline + 1));
}

} // namespace tavo
