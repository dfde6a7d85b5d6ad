// The SEARCH panel: the cursor bar, the step arrows that mirror it, and the ON button.
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::hssearch_change() {
    // The arrows' bar always holds the negated cursor, so its up arrow moves right.
    panel.vssearch.setValue(-panel.hssearch.value());
}

void Analyzer::vssearch_change() {
    // When this moves the cursor bar, its handler writes back the value this bar already
    // has, so the chain ends with this one readout.
    panel.hssearch.setValue(-panel.vssearch.value());
    searchpos = panel.hssearch.value();
    int line = searchpos;
    if (nline >= 0) line %= nline + 1;
    searchline = line;
    searchreadout();
}

void Analyzer::cmdseaon_click() {
    const bool on = searchon == "OFF";
    searchon = on ? "ON" : "OFF";
    panel.cmdseaon.back = on ? colours::toggleOn : colours::toggleOff;
    for (std::size_t s = 0; s < 2; ++s) {
        panel.linesy[s].visible = on;
        panel.linesx[s].visible = on;
        panel.lblsearch[s].visible = on;
    }
    if (on) searchreadout();
}

} // namespace tavo
