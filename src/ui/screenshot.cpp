/*
 * Grabs the widget into a pixmap and saves it as PNG.
 */
#include "ui/screenshot.h"

#include <QPixmap>

namespace tavo::ui {

bool saveScreenshot(QWidget& widget, const QString& path) {
    return widget.grab().save(path, "PNG");
}

} // namespace tavo::ui
