/*
 * Analyzer's own power step: it applies formPowerSpectra's formulas to the specre and specim
 * columns and writes pwrsp and the cross-spectrum arrays in place.
 */
#include "core/analyzer.h"

namespace tavo {

void Analyzer::powerstep() {
    const double* are = specre.column(0);
    const double* aim = specim.column(0);
    const double* bre = specre.column(1);
    const double* bim = specim.column(1);
    double* pa = pwrsp.column(0);
    double* pb = pwrsp.column(1);
    double* cre = crsre.data();
    double* cim = crsim.data();
    for (int k = 0; k <= nline; ++k) {
        const double ar = are[k], ai = aim[k];
        const double br = bre[k], bi = bim[k];
        pa[k] = ar * ar + ai * ai;
        pb[k] = br * br + bi * bi;
        // ChA times the conjugate of ChB.
        cre[k] = ar * br + ai * bi;
        cim[k] = br * ai - ar * bi;
    }
}

} // namespace tavo
