#pragma once
// Renders a window, as it would appear on screen, into a PNG file.

#include <QString>
#include <QWidget>

namespace tavo::ui {

// Grabs the widget and its children and writes the picture as PNG; false if writing failed.
bool saveScreenshot(QWidget& widget, const QString& path);

} // namespace tavo::ui
