/*
 * Takes a frame's spectra back to the lag domain with one inverse FFT through fftCosineSineSums,
 * writing lags −N/2 … N/2 around the centre pointer; sums is scratch that is overwritten.
 * crossCorrelationScale reads a centre array that fftCrossCorrelation has already filled, so it
 * must be called after it.
 */
#include "analysis/correlations.h"

#include "analysis/fft_transforms.h"

#include <algorithm>
#include <cmath>

namespace tavo {

void fftAutoCorrelation(FftPlan& plan, const double* power, std::size_t k, double* sums,
                        double* centre) {
    const auto half = static_cast<long>(plan.size() / 2);
    fftCosineSineSums(plan, 0.5 * power[0], power, nullptr, 0, k, sums);
    std::copy_n(sums, half + 1, centre);
    // The auto-correlation is even, so the negative lags are mirrored from the positive ones.
    for (long lag = 1; lag <= half; ++lag) centre[-lag] = centre[lag];
}

void fftCrossCorrelation(FftPlan& plan, const double* crsre, const double* crsim, std::size_t k,
                         double* sums, double* centre) {
    const auto n = static_cast<long>(plan.size());
    const long half = n / 2;
    // The sums of lag L sit at L, those of lag −L at N − L.
    fftCosineSineSums(plan, 0.5 * crsre[0], crsre, crsim, -1, k, sums);
    for (long lag = 1; lag <= half; ++lag) {
        centre[lag] = sums[lag];
        centre[-lag] = sums[n - lag];
    }
    double zero = 0.5 * crsre[0];
    for (std::size_t line = 1; line <= k; ++line) zero += crsre[line];
    centre[0] = zero;
}

double crossCorrelationScale(const double* powerA, std::size_t k, const double* centre, long half) {
    // Starts from ChA's lag-0 power, then raises it to the largest magnitude at any lag. For
    // example, powerA {2, 1, 1} with k = 2 gives 1 + 1 + 1 = 3, and a peak |centre| of 4 returns
    // 4.
    double sum = 0.5 * powerA[0];
    for (std::size_t line = 1; line <= k; ++line) sum += powerA[line];
    if (sum < std::fabs(centre[0])) sum = std::fabs(centre[0]);
    for (long lag = 1; lag <= half; ++lag) {
        if (sum < std::fabs(centre[lag])) sum = std::fabs(centre[lag]);
        if (sum < std::fabs(centre[-lag])) sum = std::fabs(centre[-lag]);
    }
    return sum;
}

} // namespace tavo
