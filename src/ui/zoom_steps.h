#pragma once
// The zooms the window offers, in per cent: the View menu's entries, the zoom keys' steps,
// the start-up choice, the command line's --zoom and the remembered zoom all take one of these.

#include <QString>

#include <optional>
#include <vector>

namespace tavo::ui {

// The steps, smallest first.
const std::vector<int>& zoomSteps();
// Whether percent is one of the steps.
bool isZoomStep(int percent);
// A zoom (1.0 = 100 %) as whole per cent.
int zoomPercent(double zoom);
// The step next above the zoom, or nullopt at the top.
std::optional<int> zoomStepAbove(double zoom);
// The step next below the zoom, or nullopt at the bottom.
std::optional<int> zoomStepBelow(double zoom);
// The steps as English words for help and messages: "100, 125, ... or 400".
QString zoomStepList();

} // namespace tavo::ui
