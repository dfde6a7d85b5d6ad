#include "core/number_text.h"
#include "instrument/analyzer.h"

#include <algorithm>

namespace tavo {

std::string Analyzer::avglabel() const {
    // The averagings that run on have no count to reach: EXP shows its time constant and the
    // frames so far, PEAK the frames held.
    if (avgmode == "EXP")
        return "AVG : EXP " + std::to_string(exptau) + " (" + gtext(avgcount) + ")";
    if (avgmode == "PEAK") return "AVG : PEAK " + gtext(avgcount);
    return "AVG : " + avgmode + " " + gtext(avgcount) + "/" + std::to_string(panel.hsavg.value());
}

void Analyzer::avgreset() {
    avgwave.fill(0);
    avgre.fill(0);
    avgim.fill(0);
    avgpwr.fill(0);
    std::fill(avgcrsre.data(), avgcrsre.data() + avgcrsre.size(), 0.0);
    std::fill(avgcrsim.data(), avgcrsim.data() + avgcrsim.size(), 0.0);
    avgcount = 0;
    panel.lblavg.caption = avglabel();
}

void Analyzer::cmdavgon_click() {
    if (avgon) {
        avgon = false;
        panel.cmdavgon.back = colours::toggleOff;
        return;
    }
    avgon = true;
    panel.cmdavgon.back = colours::toggleOn;
    runpause();
}

void Analyzer::cmdavgmode_click(int index) {
    if (index < 0 || index >= static_cast<int>(panel.cmdavgmode.size())) return;
    avgmode = panel.cmdavgmode[static_cast<std::size_t>(index)].caption;
    avgreset();
}

std::string Analyzer::avgname() const {
    if (avgmode == "EXP") return "EXP " + std::to_string(exptau);
    return avgmode;
}

void Analyzer::setexpavg(int tau) {
    if (tau < 1) return;
    avgmode = "EXP";
    exptau = tau;
    avgreset();
}

void Analyzer::setpeakhold() {
    avgmode = "PEAK";
    avgreset();
}

void Analyzer::cmdavgreset_click() {
    avgreset();
}

void Analyzer::hsavg_change() {
    ScrollBar& bar = panel.hsavg;
    const long long done = roundEven(avgcount);
    // An average that runs on has no count to defend.
    if (avgcounts() && bar.value() < done) {
        // The count may not fall below the frames already averaged: the bar snaps back.
        const int target = static_cast<int>(std::min<long long>(done, bar.max()));
        if (bar.value() != target) {
            bar.setValue(target);
            // A count past the bar's maximum leaves the snapped-back bar still short of it: the
            // nested run has then refused, paused and beeped already, so the refusal is not
            // sounded twice.
            if (target < done) return;
        }
        runpause();
        host().beep();
    }
    panel.lblavg.caption = avglabel();
}

} // namespace tavo
