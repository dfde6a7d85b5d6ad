// Coherence blanking: the transfer function is shown only at lines whose coherence reaches a
// chosen threshold, where the estimate can be trusted. What SAVE writes is not touched.
#include "core/analyzer.h"

namespace tavo {

bool Analyzer::lineblanked(int k) const {
    if (!(cohblank > 0)) return false;
    const double c2 = crsre(k) * crsre(k) + crsim(k) * crsim(k);
    const double coh = c2 / (pwrsp(k, 0) * pwrsp(k, 1));
    // A line without power in either channel has no coherence to trust.
    return !(coh >= cohblank);
}

void Analyzer::setcohblank(double threshold) {
    cohblank = threshold;
    drawscreens();
}

} // namespace tavo
