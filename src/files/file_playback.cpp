// Stepping through a loaded file: the address bar cuts a frame, the playback timer moves on.
#include "core/analyzer.h"

#include <string>

namespace tavo {

void Analyzer::hsadress_change() {
    fileaddr = panel.hsadress.value();
    // The file is a circular recording: a frame running past its end continues at point 0.
    const bool usable = !filedata.empty() && filelast >= 0 && filedata.lbound0() <= 0 &&
                        filedata.ubound0() >= filelast && fileaddr >= 0;
    if (usable) {
        const std::int32_t span = filelast + 1;
        for (int i = 0; i <= lastpt; ++i) {
            std::int32_t p = i + fileaddr;
            if (p > filelast) p -= span;
            // Only when N outgrew the file, which the N buttons prevent; stay inside anyway.
            if (p > filelast) p %= span;
            wave(i, 0) = filedata(p, 0) / unitval;
            wave(i, 1) = filedata(p, 1) / unitval;
        }
    }
    analyseframe();
    drawscreens();
    panel.lbladress.caption = std::to_string(fileaddr) + "point";
}

void Analyzer::timred_timer() {
    if (trigstate == "wait" || paused || nofile) return;
    if (trigstate == "ON") {
        if (!trigseekfile()) return; // the search has moved fileaddr on
        if (trigmode == "SINGLE")
            trigstate = "wait";
        else if (trigmode == "ONEshot")
            cmdtrion_click();
    }
    if (panel.hsadress.value() == fileaddr)
        hsadress_change();
    else
        panel.hsadress.setValue(fileaddr);
    panel.lbladress.caption = std::to_string(fileaddr) + "point";
    fileaddr += npoint / 4;
    if (fileaddr > filelast) fileaddr -= filelast + 1;
    if (fileaddr > filelast) fileaddr %= filelast + 1;
}

} // namespace tavo
