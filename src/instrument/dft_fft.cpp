/*
 * Fills each channel's specre and specim, nline lines, through the frame's FFT plan, windowed by
 * wintab column winidx.
 */
#include "analysis/fft_transforms.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::dftfft() {
    const auto k = static_cast<std::size_t>(nline);
    const double* w = wintab.column(winidx);
    for (int ch = 0; ch < 2; ++ch)
        fftLines(*fft_, wave.column(ch), w, k, specre.column(ch), specim.column(ch));
}

} // namespace tavo
