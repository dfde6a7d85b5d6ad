#pragma once
// The power step: from both channels' complex lines, each channel's power spectrum and the
// cross spectrum ChA times the conjugate of ChB, line by line. Every face forms them here.

#include <cstddef>

namespace tavo {

// Power spectra of both channels and their cross spectrum over the same lines.
struct PowerSpectra {
    double* pwr[2] = {nullptr, nullptr};
    double* crsre = nullptr;
    double* crsim = nullptr;
};

// A line's coherence is |Sab|² over Saa·Sbb. Its numerator, the squared magnitude of the cross
// spectrum; each face divides it by the product of the powers with its own rule for a line
// without power (an error cell in saved files, a gap on the screen).
inline double crossPowerSquare(double cre, double cim) {
    return cre * cre + cim * cim;
}
// The coherence of a line as plain division: NaN or infinity where a channel has no power.
inline double coherenceOf(double pa, double pb, double cre, double cim) {
    return crossPowerSquare(cre, cim) / (pa * pb);
}

// Both channels' lines 0 … lines − 1 (re[ch], im[ch]) into out.
void formPowerSpectra(const double* const re[2], const double* const im[2], std::size_t lines,
                      const PowerSpectra& out);

} // namespace tavo
