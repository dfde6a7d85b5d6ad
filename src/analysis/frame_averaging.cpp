#include "analysis/frame_averaging.h"

namespace tavo {

void foldMean(double* mean, double* x, std::size_t count, double n) {
    for (std::size_t i = 0; i < count; ++i) {
        mean[i] = ((n - 1) * mean[i] + x[i]) / n;
        x[i] = mean[i];
    }
}

void foldExponential(double* mean, double* x, std::size_t count, double n, double tau) {
    for (std::size_t i = 0; i < count; ++i) {
        mean[i] = n <= 1 ? x[i] : mean[i] + (x[i] - mean[i]) / tau;
        x[i] = mean[i];
    }
}

void foldPeakHold(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines,
                  double n) {
    for (std::size_t k = 0; k < lines; ++k) {
        if (n <= 1 || frame.pwr[0][k] > held.pwr[0][k]) {
            held.pwr[0][k] = frame.pwr[0][k];
            held.crsre[k] = frame.crsre[k];
            held.crsim[k] = frame.crsim[k];
        }
        if (n <= 1 || frame.pwr[1][k] > held.pwr[1][k]) held.pwr[1][k] = frame.pwr[1][k];
        frame.pwr[0][k] = held.pwr[0][k];
        frame.pwr[1][k] = held.pwr[1][k];
        frame.crsre[k] = held.crsre[k];
        frame.crsim[k] = held.crsim[k];
    }
}

} // namespace tavo
