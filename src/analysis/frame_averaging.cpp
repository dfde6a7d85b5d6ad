/*
 * Folds a frame into an average held in separate buffers and then copies the average back over the
 * frame. The mean and exponential folds work on any array; the power folds run them over both
 * channels' power and the cross spectrum, and peak hold replaces them.
 */
#include "analysis/frame_averaging.h"

namespace tavo {

void foldMean(double* mean, double* x, std::size_t count, double n) {
    for (std::size_t i = 0; i < count; ++i) {
        // With n = 3, mean 2 and x 5 the result is (2·2 + 5) / 3 = 3.
        mean[i] = ((n - 1) * mean[i] + x[i]) / n;
        x[i] = mean[i];
    }
}

void foldExponential(double* mean, double* x, std::size_t count, double n, double tau) {
    for (std::size_t i = 0; i < count; ++i) {
        // With tau 4, mean 0 and x 8 the mean moves a quarter of the way, to 2.
        mean[i] = n <= 1 ? x[i] : mean[i] + (x[i] - mean[i]) / tau;
        x[i] = mean[i];
    }
}

void foldPowerMean(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines,
                   double n) {
    // Neither PowerSpectra is changed, only the arrays its pointers name, so const references
    // still allow writing the lines.
    for (int ch = 0; ch < 2; ++ch) foldMean(held.pwr[ch], frame.pwr[ch], lines, n);
    foldMean(held.crsre, frame.crsre, lines, n);
    foldMean(held.crsim, frame.crsim, lines, n);
}

void foldPowerExponential(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines,
                          double n, double tau) {
    for (int ch = 0; ch < 2; ++ch) foldExponential(held.pwr[ch], frame.pwr[ch], lines, n, tau);
    foldExponential(held.crsre, frame.crsre, lines, n, tau);
    foldExponential(held.crsim, frame.crsim, lines, n, tau);
}

void foldPeakHold(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines,
                  double n) {
    for (std::size_t k = 0; k < lines; ++k) {
        // On the first frame (n ≤ 1) the frame is taken whatever the held buffers contain, so
        // values from before a reset never win.
        if (n <= 1 || frame.pwr[0][k] > held.pwr[0][k]) {
            held.pwr[0][k] = frame.pwr[0][k];
            held.crsre[k] = frame.crsre[k];
            held.crsim[k] = frame.crsim[k];
        }
        if (n <= 1 || frame.pwr[1][k] > held.pwr[1][k]) held.pwr[1][k] = frame.pwr[1][k];
        // The frame's buffers end up holding the held values on every line, whether or not this
        // frame set a new peak.
        frame.pwr[0][k] = held.pwr[0][k];
        frame.pwr[1][k] = held.pwr[1][k];
        frame.crsre[k] = held.crsre[k];
        frame.crsim[k] = held.crsim[k];
    }
}

} // namespace tavo
