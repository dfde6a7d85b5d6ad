#pragma once
// The program's transforms carried out by FFT: the same sums the direct transform, the
// correlations and the inverse transform form from their cosine and sine tables, in
// O(N log N) for any power-of-two N. The window, the live source and the batch program all
// transform through these.

#include "analysis/fft_plan.h"

#include <cstddef>

namespace tavo {

// Lines 0 … k of the windowed frame x (N = plan.size() points, window w): line 0 the mean,
// every other line twice the Fourier sums over N (its negative-frequency twin counted too);
// re holds the cosine sums, im the sine sums Σ x·w·sin(2πki/N). k < N/2.
void fftLines(FftPlan& plan, const double* x, const double* w, std::size_t k, double* re,
              double* im);

// out[i] = a0 + Σ_{j=1…k} (a[j]·cos(2πij/N) + bSign·b[j]·sin(2πij/N)) for i = 0 … N − 1
// (a[0] and b[0] unused; b may be null for cosine sums only). out[N − i] is the sum at −i.
void fftCosineSineSums(FftPlan& plan, double a0, const double* a, const double* b, double bSign,
                       std::size_t k, double* out);

} // namespace tavo
