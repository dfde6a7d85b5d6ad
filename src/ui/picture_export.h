#pragma once
// Pictures of the two screens (the screen block with its labels) for reports: a PNG with the
// very pixels the window shows, or drawn at a larger scale, and an SVG drawing. A picture is
// made in memory and written the way SAVE writes: a failure leaves the old file as it was,
// and a name that is not a plain file (a pipe, a device, a folder) is refused at once rather
// than waited on.

#include <QImage>
#include <QString>

namespace tavo::ui {

class FrmMain;

// The screen block as the window shows it at its zoom.
QImage screensImage(FrmMain& form);
// The screen block drawn anew at factor times the window's size: labels, frames and traces
// drawn at that size.
QImage screensImage(FrmMain& form, int factor);
// Writes the screen block as PNG (factor 1: the window's own pixels); false if writing failed,
// with the code shown after "Error " in *error (0 when the picture could not be made).
bool exportScreensPng(FrmMain& form, const QString& path, int factor = 1, int* error = nullptr);
// Writes the screen block as an SVG drawing (traces as lines, labels as text); false if
// writing failed, with *error as for the PNG.
bool exportScreensSvg(FrmMain& form, const QString& path, int* error = nullptr);

} // namespace tavo::ui
