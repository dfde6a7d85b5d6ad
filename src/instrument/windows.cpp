#include "instrument/analyzer.h"

#include <algorithm>

namespace tavo {

void Analyzer::cmdwin_click(int index) {
    if (index < 0 || index >= static_cast<int>(panel.cmdwin.size())) return;
    winidx = static_cast<std::int16_t>(index);
    panel.lblwin.caption = "Window : " + panel.cmdwin[static_cast<std::size_t>(index)].caption;
    forcemarks();
}

std::string Analyzer::windowname() const {
    if (winidx == 3) return windowName(winshape, winbeta);
    return panel.cmdwin[static_cast<std::size_t>(winidx)].caption;
}

void Analyzer::setwindow(WindowShape shape, double beta) {
    winshape = shape;
    winbeta = beta;
    if (!wintab.empty())
        fillWindow(winshape, winbeta, wintab.column(3), static_cast<std::size_t>(npoint));
    winidx = 3;
    panel.lblwin.caption = "Window : " + windowname();
    forcemarks();
}

void Analyzer::forcemarks() {
    const bool force = winidx == 2;
    panel.lblforce.visible = force;
    for (std::size_t s = 0; s < panel.shforce.size(); ++s)
        panel.shforce[s].visible = force && dispmode[s] == "TIME";
}

namespace {

// Left edge of the force frame for point n. While framesetup resets the bars a value may still
// belong to the previous, longer frame, beyond the new plotx.
double forceLeftEdge(const Array1D<double>& plotx, double xstep, int n) {
    return n >= plotx.lbound() && n <= plotx.ubound() ? plotx(n) : xstep * n;
}

} // namespace

void Analyzer::hsforceleft_change() {
    const int left = panel.hsforceleft.value();
    // Moving the minimum may push the right bar's value up, which runs its handler first.
    panel.hsforceright.setMin(left + 1);
    const int right = panel.hsforceright.value();
    for (auto& frame : panel.shforce) {
        frame.place.left = forceLeftEdge(plotx, xstep, left);
        frame.place.width = xstep * (right - left);
    }
    forcewindow();
}

void Analyzer::hsforceright_change() {
    const int right = panel.hsforceright.value();
    panel.hsforceleft.setMax(right - 1);
    const int left = panel.hsforceleft.value();
    for (auto& frame : panel.shforce) frame.place.width = xstep * (right - left);
    forcewindow();
}

void Analyzer::forcewindow() {
    const int left = panel.hsforceleft.value();
    const int right = panel.hsforceright.value();
    panel.lblforce.caption = "( " + std::to_string(left) + " - " + std::to_string(right) + " )";
    if (wintab.empty()) return;
    // The bars may still hold the limits of a longer frame while framesetup resets them, so
    // the column is written only over the points this frame has.
    double* column = wintab.column(2);
    const int last = wintab.ubound0();
    const int from = std::clamp(left, 0, last + 1);
    const int to = std::clamp(right, from - 1, last);
    std::fill(column, column + from, 0.0);
    std::fill(column + from, column + to + 1, 1.0);
    std::fill(column + to + 1, column + last + 1, 0.0);
}

} // namespace tavo
