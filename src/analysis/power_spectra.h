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

// Both channels' lines 0 … lines − 1 (re[ch], im[ch]) into out.
void formPowerSpectra(const double* const re[2], const double* const im[2], std::size_t lines,
                      const PowerSpectra& out);

} // namespace tavo
