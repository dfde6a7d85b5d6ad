#pragma once
// The correlations of a frame taken back from its spectra by one inverse FFT, as the FFT method
// forms them in every face: lags −N/2 … N/2 at centre[−N/2] … centre[N/2] (centre points at
// lag 0), N = plan.size(), from lines 0 … k.

#include "analysis/fft_plan.h"

#include <cstddef>

namespace tavo {

// A channel's auto-correlation from its power spectrum; an even function. sums: N values of
// working space.
void fftAutoCorrelation(FftPlan& plan, const double* power, std::size_t k, double* sums,
                        double* centre);

// The cross-correlation from the cross spectrum (ChA times the conjugate of ChB); lag 0 is the
// direct sum of the lines, as the direct transforms' tables give it. sums: N values.
void fftCrossCorrelation(FftPlan& plan, const double* crsre, const double* crsim, std::size_t k,
                         double* sums, double* centre);

// What a cross-correlation is drawn and saved relative to: the larger of ChA's lag-0 power
// (from its power spectrum powerA, lines 0 … k) and the largest magnitude over all lags.
double crossCorrelationScale(const double* powerA, std::size_t k, const double* centre, long half);

} // namespace tavo
