// The display-mode and view buttons, SECOND and null: what each screen shows and which
// screen the next choice goes to.
#include "core/analyzer.h"

#include <string>

namespace tavo {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The caption of the channel frame: "ChA", "ChB" or "CROSS".
const std::string& frameCaption(const Analyzer& a, int ch) {
    return a.panel.framode[at(ch)].caption;
}

// The redraw that ends every mode and view button, accepted or refused.
void redraw(Analyzer& a) {
    a.drawscreens();
    a.forcemarks();
    a.triglines();
}

void chooseMode(Analyzer& a, const std::string& mode, int ch, const std::string& caption,
                const std::string& view) {
    const std::size_t t = at(a.actscreen);
    a.dispmode[t] = mode;
    a.dispch[t] = static_cast<std::int16_t>(ch);
    a.panel.lblmode[t].caption = caption;
    a.panel.lblm[t].caption = view;
    a.applyscreen();
    redraw(a);
}

// The mode caption a view choice gives, or nothing when the function has no such view.
bool viewCaption(const std::string& mode, int v, const std::string& frame, std::string& out) {
    if (mode == "TIME" || mode == "CORR") {
        if (v != 2) return false;
        out = mode + " " + frame;
    } else if (mode == "SPEC") {
        out = (v == 0 ? "PWR SP " : "SPECT ") + frame;
    } else if (mode == "CRSP") {
        out = v == 0 ? "CRS PWR" : "CRS SPEC";
    } else if (mode == "XFER") {
        out = "XFER";
    } else if (mode == "COH") {
        if (v != 0) return false;
        out = "COH " + frame;
    } else {
        return false;
    }
    return true;
}

} // namespace

// The arrayed buttons exist only at their indices; any other index is not a control.
void Analyzer::cmdtime_click(int index) {
    if (index < 0 || index > 1) return;
    chooseMode(*this, "TIME", index, "TIME " + frameCaption(*this, index), "REAL");
}

void Analyzer::cmdspec_click(int index) {
    if (index < 0 || index > 1) return;
    chooseMode(*this, "SPEC", index, "PWR SP " + frameCaption(*this, index), "MAG");
}

void Analyzer::cmdcorr_click(int index) {
    if (index < 0 || index > 2) return;
    chooseMode(*this, "CORR", index, "CORR " + frameCaption(*this, index), "REAL");
}

void Analyzer::cmdcrsp_click(int index) {
    if (index != 2) return;
    chooseMode(*this, "CRSP", index, "CRS PWR", "MAG");
}

void Analyzer::cmdcoh_click(int index) {
    if (index != 2) return;
    chooseMode(*this, "COH", index, "COH " + frameCaption(*this, index), "MAG");
}

void Analyzer::cmdxfer_click() {
    chooseMode(*this, "XFER", 2, "XFER", "MAG");
}

void Analyzer::cmdnyq_click() {
    chooseMode(*this, "nyq", 2, "Nyquist", "");
}

void Analyzer::cmdspect_click(int v) {
    if (v < 0 || v > 3) return;
    // The function comes from the topmost visible screen and goes to the active one.
    const std::size_t src = panel.picback[1].visible ? 1 : 0;
    const std::size_t t = at(actscreen);
    std::string caption;
    if (!viewCaption(dispmode[src], v, frameCaption(*this, dispch[src]), caption)) {
        host().beep();
    } else {
        dispmode[t] = dispmode[src];
        dispch[t] = dispch[src];
        panel.lblm[t].caption = panel.cmdspect[at(v)].caption;
        panel.lblmode[t].caption = caption;
        applyscreen();
    }
    redraw(*this);
}

void Analyzer::setxferview(const std::string& view) {
    const std::size_t t = at(actscreen);
    if (dispmode[t] != "XFER" || dispch[t] != 2 || (view != "UNWRAPPED" && view != "GROUPDELAY")) {
        host().beep();
        return;
    }
    panel.lblm[t].caption = view;
    redraw(*this);
}

void Analyzer::cmdsecond_click() {
    actscreen = 1;
    panel.ledsecond.colour = colours::lampOn;
    if (!panel.picback[1].visible) twoscreens();
    drawscreens();
}

void Analyzer::cmdnull_click(int) {
    host().beep();
}

void Analyzer::applyscreen() {
    if (actscreen == 1) {
        panel.picback[1].visible = true;
        actscreen = 0;
        panel.ledsecond.colour = colours::lampOff;
    } else {
        onescreen();
    }
}

} // namespace tavo
