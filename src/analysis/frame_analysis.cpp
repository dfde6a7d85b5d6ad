#include "core/analyzer.h"
#include "core/number_text.h"

namespace tavo {

namespace {

// Folds value into the running mean of count frames (count ≥ 1, counting the new one). With
// count 1 the old mean gets weight 0, so whatever a buffer held before a reset is dropped.
inline double runningMean(double mean, double value, double count) {
    return ((count - 1) * mean + value) / count;
}

} // namespace

void Analyzer::analyseframe() {
    ++framecount;
    const auto transform = [this] {
        const std::string& m = framemethod();
        if (m == "Fast")
            dftfast();
        else if (m == "FFT")
            dftfft();
        else
            dftnormal();
    };
    if (!avgon || paused) {
        transform();
        powerstep();
        return;
    }

    avgcount = avgcount + 1;
    panel.lblavg.caption = avglabel();
    const double n = avgcount;

    if (avgmode == "TIME") {
        // The frame itself becomes the time average, so the time displays show it too.
        for (int ch = 0; ch < 2; ++ch) {
            double* x = wave.column(ch);
            double* mean = avgwave.column(ch);
            for (int i = 0; i <= lastpt; ++i) {
                mean[i] = runningMean(mean[i], x[i], n);
                x[i] = mean[i];
            }
        }
    }

    transform();

    if (avgmode == "Fourier") {
        for (int ch = 0; ch < 2; ++ch) {
            for (int k = 0; k <= nline; ++k) {
                avgre(k, ch) = runningMean(avgre(k, ch), specre(k, ch), n);
                avgim(k, ch) = runningMean(avgim(k, ch), specim(k, ch), n);
                specre(k, ch) = avgre(k, ch);
                specim(k, ch) = avgim(k, ch);
            }
        }
    }

    powerstep();

    if (avgmode == "pwr sp") {
        for (int k = 0; k <= nline; ++k) {
            avgpwr(k, 0) = runningMean(avgpwr(k, 0), pwrsp(k, 0), n);
            avgpwr(k, 1) = runningMean(avgpwr(k, 1), pwrsp(k, 1), n);
            avgcrsre(k) = runningMean(avgcrsre(k), crsre(k), n);
            avgcrsim(k) = runningMean(avgcrsim(k), crsim(k), n);
            pwrsp(k, 0) = avgpwr(k, 0);
            pwrsp(k, 1) = avgpwr(k, 1);
            crsre(k) = avgcrsre(k);
            crsim(k) = avgcrsim(k);
        }
    }

    // A count lowered to the frames already averaged is passed by this frame: that too
    // completes the average.
    if (roundEven(avgcount) >= panel.hsavg.value()) {
        runpause();
        host().beep();
    }
}

} // namespace tavo
