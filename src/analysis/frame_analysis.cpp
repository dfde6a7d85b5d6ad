#include "core/analyzer.h"
#include "core/number_text.h"

namespace tavo {

namespace {

// Folds value into the running mean of count frames (count ≥ 1, counting the new one). With
// count 1 the old mean gets weight 0, so whatever a buffer held before a reset is dropped.
inline double runningMean(double mean, double value, double count) {
    return ((count - 1) * mean + value) / count;
}

// Folds value into an exponential average of time constant tau frames; the first frame after
// a reset (count 1) is taken as it is.
inline double expMean(double mean, double value, double count, double tau) {
    return count <= 1 ? value : mean + (value - mean) / tau;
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
        if (ampcorr) correctamplitude();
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

    if (avgmode == "EXP") {
        const double tau = exptau;
        for (int k = 0; k <= nline; ++k) {
            avgpwr(k, 0) = expMean(avgpwr(k, 0), pwrsp(k, 0), n, tau);
            avgpwr(k, 1) = expMean(avgpwr(k, 1), pwrsp(k, 1), n, tau);
            avgcrsre(k) = expMean(avgcrsre(k), crsre(k), n, tau);
            avgcrsim(k) = expMean(avgcrsim(k), crsim(k), n, tau);
            pwrsp(k, 0) = avgpwr(k, 0);
            pwrsp(k, 1) = avgpwr(k, 1);
            crsre(k) = avgcrsre(k);
            crsim(k) = avgcrsim(k);
        }
    }

    if (avgmode == "PEAK") {
        // Each channel's power holds its largest value per line. The cross spectrum of a line
        // is that of the frame whose ChA power is held, so a transfer function reads one
        // frame's ratio and the coherence stays within 0 … 1.
        for (int k = 0; k <= nline; ++k) {
            if (n <= 1 || pwrsp(k, 0) > avgpwr(k, 0)) {
                avgpwr(k, 0) = pwrsp(k, 0);
                avgcrsre(k) = crsre(k);
                avgcrsim(k) = crsim(k);
            }
            if (n <= 1 || pwrsp(k, 1) > avgpwr(k, 1)) avgpwr(k, 1) = pwrsp(k, 1);
            pwrsp(k, 0) = avgpwr(k, 0);
            pwrsp(k, 1) = avgpwr(k, 1);
            crsre(k) = avgcrsre(k);
            crsim(k) = avgcrsim(k);
        }
    }

    // A count lowered to the frames already averaged is passed by this frame: that too
    // completes the average. The averagings that run on never complete.
    if (avgcounts() && roundEven(avgcount) >= panel.hsavg.value()) {
        runpause();
        host().beep();
    }
}

} // namespace tavo
