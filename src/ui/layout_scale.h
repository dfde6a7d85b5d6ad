#pragma once
// Layout units (1/1440 inch) to pixels, under the one zoom factor the window is drawn at.

#include "core/panel.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace tavo::ui {

// Layout units per logical pixel at 100 % (1440 per inch over 96 pixels per inch).
inline constexpr double kUnitsPerPixel = 15;
// The window's inner area in layout units; every control lies inside it.
inline constexpr double kWindowWidth = 10260;
inline constexpr double kWindowHeight = 6300;

class LayoutScale {
  public:
    explicit LayoutScale(double zoom = 1) : zoom_(zoom) {}

    double zoom() const { return zoom_; }
    double pixelsPerUnit() const { return zoom_ / kUnitsPerPixel; }
    // A length or coordinate in whole pixels.
    int px(double units) const;
    QRect rect(double left, double top, double width, double height) const;
    QRect rect(const Rect& r) const { return rect(r.left, r.top, r.width, r.height); }
    // A font size given in points of the design, in pixels at this zoom.
    int fontPixels(double points) const;
    // A toolkit font (the dialogs' and message boxes' own) grown by the zoom.
    QFont zoomed(QFont font) const;

    // The largest of the zoom steps at which a window of the given size in layout units still
    // fits 90 % of the available screen; never below the smallest step.
    static double chooseZoom(QSize available, double width = kWindowWidth,
                             double height = kWindowHeight);
    // The largest zoom, steps or not, at which a window of the given size in layout units
    // fits the room whole, keeping its proportions.
    static double fitZoom(QSize room, double width = kWindowWidth, double height = kWindowHeight);

  private:
    double zoom_;
};

} // namespace tavo::ui
