#include "core/number_text.h"
#include "core/sine_fill.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::timsmp_timer() {
    if (livekept && !paused) {
        // The frame of a failed input is left behind: the generators' own timing returns.
        livekept = false;
        vstrange_change();
    }
    // Each frame of duration T is shown for a tenth of T of real time.
    panel.timsmp.intervalMs = static_cast<int>(roundEven(rectime * 100));
    if (trigstate != "wait" && !paused) {
        if (trigstate == "ON") {
            if (!trigseekgen()) return; // the search already moved the generators' time on
            if (trigmode == "SINGLE")
                trigstate = "wait";
            else if (trigmode == "ONEshot")
                cmdtrion_click();
        }
        for (int i = 0; i < 2; ++i) {
            const auto u = static_cast<std::size_t>(i);
            double* column = wave.column(i);
            if (genpower[u] == "ON" && longframe() && genshape(i) == "sin") {
                // A long frame would spend most of its tick in sin() point by point.
                fillSine(column, lastpt, genamp[u], genomega[u], gentime[u], dt, unitval);
            } else if (genpower[u] == "ON") {
                const WaveFunction f = genfunction(i);
                for (int n = 0; n <= lastpt; ++n)
                    column[n] =
                        genamp[u] * f(genomega[u] * (gentime[u] - dt * (lastpt - n))) / unitval;
            } else {
                for (int n = 0; n <= lastpt; ++n) column[n] = 0;
            }
        }
        frametime = gentime[0] - dt * lastpt;
        analyseframe();
        drawscreens();
    }
    gentime[0] += 0.35;
    gentime[1] += 0.35;
}

} // namespace tavo
