// The display-mode and view buttons, SECOND and null: what each screen shows and which
// screen the next choice goes to.
#include "core/screen_labels.h"
#include "instrument/analyzer.h"

#include <string>

namespace tavo {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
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

} // namespace

// The arrayed buttons exist only at their indices; any other index is not a control.
void Analyzer::cmdtime_click(int index) {
    if (index < 0 || index > 1) return;
    chooseMode(*this, "TIME", index, *viewModeCaption("TIME", index, 2), "REAL");
}

void Analyzer::cmdspec_click(int index) {
    if (index < 0 || index > 1) return;
    chooseMode(*this, "SPEC", index, *viewModeCaption("SPEC", index, 0), "MAG");
}

void Analyzer::cmdcorr_click(int index) {
    if (index < 0 || index > 2) return;
    chooseMode(*this, "CORR", index, *viewModeCaption("CORR", index, 2), "REAL");
}

void Analyzer::cmdcrsp_click(int index) {
    if (index != 2) return;
    chooseMode(*this, "CRSP", index, *viewModeCaption("CRSP", index, 0), "MAG");
}

void Analyzer::cmdcoh_click(int index) {
    if (index != 2) return;
    chooseMode(*this, "COH", index, *viewModeCaption("COH", index, 0), "MAG");
}

void Analyzer::cmdxfer_click() {
    chooseMode(*this, "XFER", 2, *viewModeCaption("XFER", 2, 0), "MAG");
}

void Analyzer::cmdnyq_click() {
    chooseMode(*this, "nyq", 2, screenLabels("nyq", 2, 0).caption, "");
}

void Analyzer::cmdspect_click(int v) {
    if (v < 0 || v > 3) return;
    // The function comes from the topmost visible screen and goes to the active one.
    const std::size_t src = panel.picback[1].visible ? 1 : 0;
    const std::size_t t = at(actscreen);
    const std::optional<std::string> caption = viewModeCaption(dispmode[src], dispch[src], v);
    if (!caption) {
        host().beep();
    } else {
        dispmode[t] = dispmode[src];
        dispch[t] = dispch[src];
        panel.lblm[t].caption = panel.cmdspect[at(v)].caption;
        panel.lblmode[t].caption = *caption;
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
