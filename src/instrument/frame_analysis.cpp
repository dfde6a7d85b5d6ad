#include "analysis/frame_averaging.h"
#include "core/number_text.h"
#include "instrument/analyzer.h"

namespace tavo {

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

    const auto points = static_cast<std::size_t>(lastpt + 1);
    const auto lines = static_cast<std::size_t>(nline + 1);
    if (avgmode == "TIME") {
        // The frame itself becomes the time average, so the time displays show it too.
        for (int ch = 0; ch < 2; ++ch) foldMean(avgwave.column(ch), wave.column(ch), points, n);
    }

    transform();

    if (avgmode == "Fourier") {
        for (int ch = 0; ch < 2; ++ch) {
            foldMean(avgre.column(ch), specre.column(ch), lines, n);
            foldMean(avgim.column(ch), specim.column(ch), lines, n);
        }
    }

    powerstep();

    const PowerSpectra held{{avgpwr.column(0), avgpwr.column(1)}, &avgcrsre(0), &avgcrsim(0)};
    const PowerSpectra frame{{pwrsp.column(0), pwrsp.column(1)}, &crsre(0), &crsim(0)};
    if (avgmode == "pwr sp") foldPowerMean(held, frame, lines, n);
    if (avgmode == "EXP") foldPowerExponential(held, frame, lines, n, exptau);
    if (avgmode == "PEAK") foldPeakHold(held, frame, lines, n);

    // A count lowered to the frames already averaged is passed by this frame: that too
    // completes the average. The averagings that run on never complete.
    if (avgcounts() && roundEven(avgcount) >= panel.hsavg.value()) {
        runpause();
        host().beep();
    }
}

} // namespace tavo
