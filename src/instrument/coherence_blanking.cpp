// Coherence blanking: the transfer function is shown only at lines whose coherence reaches a
// chosen threshold, where the estimate can be trusted. What SAVE writes is not touched.
#include "analysis/power_spectra.h"
#include "instrument/analyzer.h"

namespace tavo {

bool Analyzer::lineblanked(int k) const {
    if (!(cohblank > 0)) return false;
    const double coh = coherenceOf(pwrsp(k, 0), pwrsp(k, 1), crsre(k), crsim(k));
    // A line without power in either channel has no coherence to trust.
    return !(coh >= cohblank);
}

void Analyzer::setcohblank(double threshold) {
    cohblank = threshold;
    drawscreens();
}

} // namespace tavo
