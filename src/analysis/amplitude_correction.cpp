// Amplitude correction: a window scales a sine's line by its mean weight (the coherent gain),
// so dividing the lines by it makes the line read the sine's amplitude. Power and cross
// spectra, formed afterwards, scale by its square; transfer function and coherence are ratios
// and stay as they are.
#include "analysis/window_shapes.h"
#include "core/analyzer.h"

namespace tavo {

void Analyzer::correctamplitude() {
    const double gain = coherentGain(wintab.column(winidx), static_cast<std::size_t>(npoint));
    // Every window has a positive mean (FORC keeps at least two points); a zero one leaves
    // the lines as they are rather than making them infinite.
    if (!(gain > 0)) return;
    const double scale = 1 / gain;
    for (int ch = 0; ch < 2; ++ch) {
        double* re = specre.column(ch);
        double* im = specim.column(ch);
        for (int k = 0; k <= nline; ++k) {
            re[k] *= scale;
            im[k] *= scale;
        }
    }
}

} // namespace tavo
