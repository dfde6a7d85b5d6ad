#include "analysis/power_spectra.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::powerstep() {
    const double* const re[2] = {specre.column(0), specre.column(1)};
    const double* const im[2] = {specim.column(0), specim.column(1)};
    formPowerSpectra(re, im, static_cast<std::size_t>(nline + 1),
                     {{pwrsp.column(0), pwrsp.column(1)}, crsre.data(), crsim.data()});
}

} // namespace tavo
