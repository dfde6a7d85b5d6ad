#include "analysis/direct_transforms.h"

#include "core/frame_constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavo {

namespace {

// Two doubles worked on side by side. Each lane goes through exactly the operations, in the
// order, that one scalar would, so the results are the same to the last bit; only more of them
// are done per instruction.
using Pair = double __attribute__((vector_size(16)));

Pair loadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storePair(double* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}

// One term q of the first-stage sums: the windowed block (xa, xb) times (c + js) added to
// column i of the sums, at every j (m is even).
void firstStageTerm(int m, double c, double s, const double* xa, const double* xb, double* are,
                    double* aim, double* bre, double* bim) {
    const Pair vc{c, c}, vs{s, s};
    for (int j = 0; j < m; j += 2) {
        const Pair a = loadPair(xa + j), b = loadPair(xb + j);
        storePair(are + j, loadPair(are + j) + a * vc);
        storePair(aim + j, loadPair(aim + j) + a * vs);
        storePair(bre + j, loadPair(bre + j) + b * vc);
        storePair(bim + j, loadPair(bim + j) + b * vs);
    }
}

} // namespace

void fillNormalTables(int n, int nline, Array2D<double>& costab, Array2D<double>& sintab) {
    for (int j = 0; j <= nline; ++j) {
        for (int i = 0; i < n; ++i) {
            const double a = (kTwoPiTable * j / n) * i;
            costab(i, j) = std::cos(a);
            sintab(i, j) = std::sin(a);
        }
    }
}

void fillFastTables(int n, int nline, int p, int m, Array2D<double>& pcos, Array2D<double>& psin,
                    Array2D<double>& twcos, Array2D<double>& twsin) {
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < p; ++j) {
            const double c = kTwoPi * i * j;
            pcos(j, i) = std::cos(c * m / n);
            psin(j, i) = std::sin(c * m / n);
        }
    }
    for (int j = 0; j <= nline; ++j) {
        for (int i = 0; i < m; ++i) {
            const double c = kTwoPi * j * i;
            twcos(i, j) = std::cos(c / n);
            twsin(i, j) = std::sin(c / n);
        }
    }
}

void dftNormal(int n, int nline, const double* w, const double* xa, const double* xb,
               const NormalTables& t, Array2D<double>& specre, Array2D<double>& specim) {
    const int last = n - 1;
    // Every table and frame column is contiguous over the point index, so the inner sum runs
    // down the columns; the accumulators stay in registers instead of specre/specim.
    for (int k = 0; k <= nline; ++k) {
        const double* c = t.costab.column(k);
        const double* s = t.sintab.column(k);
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

void dftFast(int n, int nline, const double* w, const double* xa, const double* xb,
             const FastTables& t, const FastScratch& s, Array2D<double>& specre,
             Array2D<double>& specim) {
    const int m = t.m;
    const int p = t.p;
    double* blockA = s.block;
    double* blockB = s.block + m;

    // First stage: stg(j, i) = Σ over q of x(j + qM) × exp(+j 2π i q / P). Each block q of the
    // frame is windowed once and added to every column; each stg(j, i) still gathers its terms
    // in the order q = 0, 1, … P − 1.
    for (int q = 0; q < p; ++q) {
        const int off = q * m;
        for (int j = 0; j < m; ++j) {
            blockA[j] = w[off + j] * xa[off + j];
            blockB[j] = w[off + j] * xb[off + j];
        }
        for (int i = 0; i < p; ++i) {
            double* are = s.stgare.column(i);
            double* aim = s.stgaim.column(i);
            double* bre = s.stgbre.column(i);
            double* bim = s.stgbim.column(i);
            if (q == 0) {
                for (int j = 0; j < m; ++j) {
                    are[j] = blockA[j];
                    aim[j] = 0;
                    bre[j] = blockB[j];
                    bim[j] = 0;
                }
            } else {
                firstStageTerm(m, t.pcos(q, i), t.psin(q, i), blockA, blockB, are, aim, bre, bim);
            }
        }
    }

    // Second stage: line k combines the sub-sequences with the twiddles exp(+j 2π k j / N),
    // from first-stage column k mod P. Lines go two at a time, 2h and 2h + 1, whose columns
    // are neighbours as P is even.
    for (int k = 0; k <= nline; k += 2) {
        // The last line has no partner: its own twiddles fill the unused lane.
        const int k1 = std::min(k + 1, static_cast<int>(nline));
        const double *tc0 = t.twcos.column(k), *tc1 = t.twcos.column(k1);
        const double *ts0 = t.twsin.column(k), *ts1 = t.twsin.column(k1);
        const int r = k % p;
        const double *sar0 = s.stgare.column(r), *sar1 = s.stgare.column(r + 1);
        const double *sai0 = s.stgaim.column(r), *sai1 = s.stgaim.column(r + 1);
        const double *sbr0 = s.stgbre.column(r), *sbr1 = s.stgbre.column(r + 1);
        const double *sbi0 = s.stgbim.column(r), *sbi1 = s.stgbim.column(r + 1);
        Pair are{sar0[0], sar1[0]}, aim{sai0[0], sai1[0]};
        Pair bre{sbr0[0], sbr1[0]}, bim{sbi0[0], sbi1[0]};
        for (int j = 1; j < m; ++j) {
            const Pair tc{tc0[j], tc1[j]}, ts{ts0[j], ts1[j]};
            const Pair ar{sar0[j], sar1[j]}, ai{sai0[j], sai1[j]};
            const Pair br{sbr0[j], sbr1[j]}, bi{sbi0[j], sbi1[j]};
            are += tc * ar - ts * ai;
            aim += tc * ai + ts * ar;
            bre += tc * br - ts * bi;
            bim += tc * bi + ts * br;
        }
        for (int lane = 0; lane < 2 && k + lane <= nline; ++lane) {
            const double scale = k + lane > 0 ? 2 : 1;
            specre(k + lane, 0) = are[lane] / n * scale;
            specim(k + lane, 0) = aim[lane] / n * scale;
            specre(k + lane, 1) = bre[lane] / n * scale;
            specim(k + lane, 1) = bim[lane] / n * scale;
        }
    }
}

// Both correlations run over the lines in the outer loop, so that each line's table column is
// read contiguously; every lag still sums its lines in ascending order.

void directAutoCorrelation(int n, int nline, const Array2D<double>& costab, const double* power,
                           double* positive) {
    const int half = n / 2;
    for (int lag = 0; lag <= half; ++lag) positive[lag] = 0.5 * power[0];
    for (int line = 1; line <= nline; ++line) {
        const double p = power[line];
        const double* cosine = costab.column(line);
        for (int lag = 0; lag <= half; ++lag) positive[lag] += p * cosine[lag];
    }
    for (int lag = 1; lag <= half; ++lag) positive[-lag] = positive[lag];
}

void directCrossCorrelation(int n, int nline, const NormalTables& t, const double* crsre,
                            const double* crsim, double* centre) {
    const int half = n / 2;
    // While the sums build up, the right half holds the cosine sums of lags 1 … N/2 and the
    // left half the sine sums; both halves are then turned into the correlation.
    const double dc = 0.5 * crsre[0];
    for (int lag = 1; lag <= half; ++lag) centre[lag] = centre[-lag] = 0;
    for (int line = 1; line <= nline; ++line) {
        const double re = crsre[line];
        const double im = crsim[line];
        const double* cosine = t.costab.column(line);
        const double* sine = t.sintab.column(line);
        for (int lag = 1; lag <= half; ++lag) {
            centre[lag] += re * cosine[lag];
            centre[-lag] += im * sine[lag];
        }
    }
    for (int lag = 1; lag <= half; ++lag) {
        const double cs = centre[lag];
        const double sn = centre[-lag];
        centre[lag] = dc + cs - sn;
        centre[-lag] = dc + cs + sn;
    }
    double zero = 0.5 * crsre[0];
    for (int line = 1; line <= nline; ++line) zero += crsre[line];
    centre[0] = zero;
}

} // namespace tavo
