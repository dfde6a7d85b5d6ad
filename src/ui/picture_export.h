#pragma once
// Pictures of the two screens (the screen block with its labels) for reports: a PNG with the
// very pixels the window shows, or drawn at a larger scale, and an SVG drawing.

#include <QImage>
#include <QString>

namespace tavo::ui {

class FrmMain;

// The screen block as the window shows it at its zoom.
QImage screensImage(FrmMain& form);
// The screen block drawn at factor times the window's size (labels and frames drawn anew at
// that size, the plotted pictures scaled up pixel by pixel).
QImage screensImage(FrmMain& form, int factor);
// Writes the screen block as PNG (factor 1: the window's own pixels); false if writing failed.
bool exportScreensPng(FrmMain& form, const QString& path, int factor = 1);
// Writes the screen block as SVG; false if writing failed.
bool exportScreensSvg(FrmMain& form, const QString& path);

} // namespace tavo::ui
