#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::dftnormal() {
    const int n = npoint;
    const int last = lastpt;
    const double* w = wintab.column(winidx);
    const double* xa = wave.column(0);
    const double* xb = wave.column(1);
    // Every table and frame column is contiguous over the point index, so the inner sum runs
    // down the columns; the accumulators stay in registers instead of specre/specim.
    for (int k = 0; k <= nline; ++k) {
        const double* c = costab.column(k);
        const double* s = sintab.column(k);
        double are = 0, aim = 0, bre = 0, bim = 0;
        for (int i = 0; i <= last; ++i) {
            const double a = xa[i] * w[i];
            const double b = xb[i] * w[i];
            are += a * c[i];
            aim += a * s[i];
            bre += b * c[i];
            bim += b * s[i];
        }
        // Line 0 is the mean; every other line counts its negative-frequency twin too.
        const double scale = k > 0 ? 2 : 1;
        specre(k, 0) = are / n * scale;
        specim(k, 0) = aim / n * scale;
        specre(k, 1) = bre / n * scale;
        specim(k, 1) = bim / n * scale;
    }
}

} // namespace tavo
