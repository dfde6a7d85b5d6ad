#include "core/analyzer.h"

namespace tavo {

namespace {

// One term q of the first-stage sums over the M sub-sequences: x(j + qM) × (c + js) added to
// stg(j) for every j. Kept apart so that the compiler may take the columns as disjoint and
// run the loop in vector registers.
void firstStageTerm(int m, double c, double s, const double* __restrict w,
                    const double* __restrict xa, const double* __restrict xb,
                    double* __restrict are, double* __restrict aim, double* __restrict bre,
                    double* __restrict bim) {
    for (int j = 0; j < m; ++j) {
        const double a = w[j] * xa[j];
        const double b = w[j] * xb[j];
        are[j] += a * c;
        aim[j] += a * s;
        bre[j] += b * c;
        bim[j] += b * s;
    }
}

} // namespace

void Analyzer::dftfast() {
    const int n = npoint;
    const int m = msub;
    const int p = pfact;
    const double* w = wintab.column(winidx);
    const double* xa = wave.column(0);
    const double* xb = wave.column(1);

    // First stage: stg(j, i) = Σ over q of x(j + qM) × exp(+j 2π i q / P). The loop over j is
    // innermost so that every column is walked contiguously; each stg(j, i) still gathers its
    // terms in the order q = 0, 1, … P − 1.
    for (int i = 0; i < p; ++i) {
        double* are = stgare.column(i);
        double* aim = stgaim.column(i);
        double* bre = stgbre.column(i);
        double* bim = stgbim.column(i);
        for (int j = 0; j < m; ++j) {
            are[j] = w[j] * xa[j];
            aim[j] = 0;
            bre[j] = w[j] * xb[j];
            bim[j] = 0;
        }
        for (int q = 1; q < p; ++q) {
            const int off = q * m;
            firstStageTerm(m, pcos(q, i), psin(q, i), w + off, xa + off, xb + off, are, aim, bre,
                           bim);
        }
    }

    // Second stage: line k combines the sub-sequences with the twiddles exp(+j 2π k j / N); the
    // first-stage column needed is k mod P, counted rather than divided.
    int r = 0;
    for (int k = 0; k <= nline; ++k) {
        const double* tc = twcos.column(k);
        const double* ts = twsin.column(k);
        const double* sar = stgare.column(r);
        const double* sai = stgaim.column(r);
        const double* sbr = stgbre.column(r);
        const double* sbi = stgbim.column(r);
        double are = sar[0], aim = sai[0], bre = sbr[0], bim = sbi[0];
        for (int j = 1; j < m; ++j) {
            are += tc[j] * sar[j] - ts[j] * sai[j];
            aim += tc[j] * sai[j] + ts[j] * sar[j];
            bre += tc[j] * sbr[j] - ts[j] * sbi[j];
            bim += tc[j] * sbi[j] + ts[j] * sbr[j];
        }
        const double scale = k > 0 ? 2 : 1;
        specre(k, 0) = are / n * scale;
        specim(k, 0) = aim / n * scale;
        specre(k, 1) = bre / n * scale;
        specim(k, 1) = bim / n * scale;
        if (++r == p) r = 0;
    }
}

} // namespace tavo
