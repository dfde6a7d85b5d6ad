/*
 * Converts layout units to pixels and font sizes at one zoom, and picks zooms that fit a screen or
 * an area. px rounds units × zoom / 15, so 1440 units at a zoom of 1.25 gives 120 px.
 */
#include "ui/layout_scale.h"

#include "ui/zoom_steps.h"

#include <algorithm>
#include <cmath>

namespace tavo::ui {

int LayoutScale::px(double units) const {
    return static_cast<int>(std::lround(units * pixelsPerUnit()));
}

QRect LayoutScale::rect(double left, double top, double width, double height) const {
    return {px(left), px(top), px(width), px(height)};
}

int LayoutScale::fontPixels(double points) const {
    // Points are 1/72 inch; the layout's pixel is 1/96 inch at 100 %.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * zoom_)));
}

QFont LayoutScale::zoomed(QFont font) const {
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * zoom_))));
    else
        font.setPointSizeF(font.pointSizeF() * zoom_);
    return font;
}

double LayoutScale::chooseZoom(QSize available, double width, double height) {
    const double room = 0.9;
    const auto& steps = zoomSteps();
    // If even the first step does not fit, that first step is still returned.
    double zoom = steps.front() / 100.0;
    for (const int step : steps) {
        const double next = step / 100.0;
        // For example, 10260 units at a zoom of 1.5 is 1026 px wide, and that must stay within 90
        // % of the available width. The height must fit the same way. The loop stops at the first
        // step that fails either test, so the last step taken before it wins.
        if (width * next / kUnitsPerPixel > room * available.width() ||
            height * next / kUnitsPerPixel > room * available.height())
            break;
        zoom = next;
    }
    return zoom;
}

double LayoutScale::fitZoom(QSize room, double width, double height) {
    return std::min(room.width() * kUnitsPerPixel / width, room.height() * kUnitsPerPixel / height);
}

} // namespace tavo::ui
