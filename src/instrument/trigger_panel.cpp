// The TRIGGER panel: arming, mode, slope, channel, position and level, and the magenta
// cross-hair that marks the trigger point on the time display of the trigger channel.
#include "instrument/analyzer.h"

#include <string>

namespace tavo {

void Analyzer::cmdtrion_click() {
    if (trigstate != "OFF") {
        trigstate = "OFF";
        panel.cmdtrion.back = colours::toggleOff;
    } else {
        trigstate = "ON";
        panel.cmdtrion.back = colours::toggleOn;
    }
}

void Analyzer::cmdtrimode_click() {
    if (trigmode == "REPEAT")
        trigmode = "SINGLE";
    else if (trigmode == "SINGLE")
        trigmode = "ONEshot";
    else
        trigmode = "REPEAT";
    panel.lbltrig[5].caption = trigmode;
    // From "OFF" this arms the trigger; from "wait" it releases the held capture.
    if (trigstate != "ON") cmdtrion_click();
}

void Analyzer::cmdtridelta_click() {
    trigslope = static_cast<std::int16_t>(-trigslope);
    panel.lbltrig[3].caption = trigslope == 1 ? "+delta" : "-delta";
}

void Analyzer::cmdtrich_click() {
    if (trigch == 1) {
        trigch = 0;
        panel.lbltrig[4].caption = "ChA";
    } else {
        trigch = 1;
        panel.lbltrig[4].caption = "ChB";
    }
    triglines();
}

void Analyzer::cmdtriline_click() {
    trigline = !trigline;
    triglines();
    hstrig_change();
    vstrig_change();
}

void Analyzer::triglines() {
    for (std::size_t s = 0; s < 2; ++s) {
        const bool shown = trigline && dispmode[s] == "TIME" && dispch[s] == trigch;
        panel.linetx[s].visible = shown;
        panel.linety[s].visible = shown;
    }
}

void Analyzer::hstrig_change() {
    trigpos = panel.hstrig.value();
    panel.lbltrig[1].caption = "X=" + std::to_string(-trigpos) + "point";
    for (auto& line : panel.linetx) line.x1 = line.x2 = trigpos * xstep;
}

void Analyzer::vstrig_change() {
    const int v = panel.vstrig.value();
    triglevel = -v / 100.0;
    // The bar moves in whole percent, so the level reads as a whole number.
    panel.lbltrig[2].caption = "Y=" + std::to_string(-v) + "%";
    for (std::size_t s = 0; s < 2; ++s)
        panel.linety[s].y1 = panel.linety[s].y2 = ycentre[s] + ycentre[s] * v / 100;
}

} // namespace tavo
