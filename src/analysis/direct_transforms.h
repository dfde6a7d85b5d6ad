#pragma once
// The two direct transforms of frames of up to 1024 points (the window's "Normal" and "Fast"
// methods) over plain arrays: their tables and their sums. Lines 0 … nline of two windowed
// frames go into column 0 (ChA) and 1 (ChB) of specre and specim, scaled as the screens read
// them: line 0 the mean, every other line counting its negative-frequency twin too.

#include "core/array2d.h"

namespace tavo {

// The Fast method's number of sub-sequences for a frame of n points (256, 512 or 1024).
constexpr int fastFactor(long long n) {
    return n <= 256 ? 8 : 16;
}

// The Normal method's tables: costab(i, k) and sintab(i, k) of point i and line k.
struct NormalTables {
    const Array2D<double>& costab;
    const Array2D<double>& sintab;
};

// The Fast method's tables: p sub-sequences of m points (n = p·m), the first stage's
// pcos/psin(q, i) and the second stage's twiddles twcos/twsin(j, k).
struct FastTables {
    int p, m;
    const Array2D<double>& pcos;
    const Array2D<double>& psin;
    const Array2D<double>& twcos;
    const Array2D<double>& twsin;
};

// What the Fast method works in: the first stage's sums (m × p each) and two blocks of m
// points.
struct FastScratch {
    Array2D<double>& stgare;
    Array2D<double>& stgaim;
    Array2D<double>& stgbre;
    Array2D<double>& stgbim;
    double* block;
};

// Fills costab and sintab (dimensioned 0 … n − 1 by 0 … nline).
void fillNormalTables(int n, int nline, Array2D<double>& costab, Array2D<double>& sintab);
// Fills pcos, psin (0 … p − 1 square) and twcos, twsin (0 … m − 1 by 0 … nline).
void fillFastTables(int n, int nline, int p, int m, Array2D<double>& pcos, Array2D<double>& psin,
                    Array2D<double>& twcos, Array2D<double>& twsin);

// The Normal method: every line's sum over every point of the frames xa, xb windowed by w.
void dftNormal(int n, int nline, const double* w, const double* xa, const double* xb,
               const NormalTables& t, Array2D<double>& specre, Array2D<double>& specim);
// The Fast method: the same lines in two stages over p sub-sequences.
void dftFast(int n, int nline, const double* w, const double* xa, const double* xb,
             const FastTables& t, const FastScratch& s, Array2D<double>& specre,
             Array2D<double>& specim);

// A channel's auto-correlation from its power spectrum by the cosine table: lags 0 … N/2 at
// positive[0 … N/2], and the same at positive[−1 … −N/2] (the function is even).
void directAutoCorrelation(int n, int nline, const Array2D<double>& costab, const double* power,
                           double* positive);
// The cross-correlation from the cross spectrum by both tables: lags −N/2 … N/2 at
// centre[−N/2 … N/2].
void directCrossCorrelation(int n, int nline, const NormalTables& t, const double* crsre,
                            const double* crsim, double* centre);

} // namespace tavo
