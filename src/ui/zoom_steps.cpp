#include "ui/zoom_steps.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tavo::ui {

const std::vector<int>& zoomSteps() {
    // Up to 400 %, which a 3840 x 2160 screen takes at start-up.
    static const std::vector<int> steps{100, 125, 150, 200, 250, 300, 350, 400};
    return steps;
}

bool isZoomStep(int percent) {
    const auto& steps = zoomSteps();
    return std::find(steps.begin(), steps.end(), percent) != steps.end();
}

int zoomPercent(double zoom) {
    return static_cast<int>(std::lround(zoom * 100));
}

std::optional<int> zoomStepAbove(double zoom) {
    // A zoom between two steps (a maximised window's) goes to the next step up.
    const double percent = zoom * 100;
    for (const int step : zoomSteps())
        if (step > percent + 1e-6) return step;
    return std::nullopt;
}

std::optional<int> zoomStepBelow(double zoom) {
    const double percent = zoom * 100;
    const auto& steps = zoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < percent - 1e-6) return *it;
    return std::nullopt;
}

QString zoomStepList() {
    QStringList words;
    for (const int step : zoomSteps()) words << QString::number(step);
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace tavo::ui
