/*
 * Forms each channel's power and the cross spectrum A·conj(B) line by line.
 */
#include "analysis/power_spectra.h"

namespace tavo {

void formPowerSpectra(const double* const re[2], const double* const im[2], std::size_t lines,
                      const PowerSpectra& out) {
    for (std::size_t k = 0; k < lines; ++k) {
        const double ar = re[0][k], ai = im[0][k];
        const double br = re[1][k], bi = im[1][k];
        out.pwr[0][k] = ar * ar + ai * ai;
        out.pwr[1][k] = br * br + bi * bi;
        // ChA times the conjugate of ChB.
        out.crsre[k] = ar * br + ai * bi;
        // ChA = 1 and ChB = i give crsre 0 and crsim −1, which is −i.
        out.crsim[k] = br * ai - ar * bi;
    }
}

} // namespace tavo
