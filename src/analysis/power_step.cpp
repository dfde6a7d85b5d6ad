#include "core/analyzer.h"

namespace tavo {

void Analyzer::powerstep() {
    for (int k = 0; k <= nline; ++k) {
        const double ar = specre(k, 0), ai = specim(k, 0);
        const double br = specre(k, 1), bi = specim(k, 1);
        pwrsp(k, 0) = ar * ar + ai * ai;
        pwrsp(k, 1) = br * br + bi * bi;
        // ChA times the conjugate of ChB.
        crsre(k) = ar * br + ai * bi;
        crsim(k) = br * ai - ar * bi;
    }
}

} // namespace tavo
