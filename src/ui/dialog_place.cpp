#include "ui/dialog_place.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tavo::ui {

QPoint dialogPlace(const QRect& outer, const QRect& inner, QSize dialog, const QRect& available) {
    int left = outer.left() + (outer.width() - inner.width()) / 2;
    int top = outer.top() + outer.height() - inner.height();
    if (available.isValid()) {
        // Pull the far edges in first, so that the near ones win when the dialog is too big.
        left = std::min(left, available.right() + 1 - dialog.width());
        top = std::min(top, available.bottom() + 1 - dialog.height());
        left = std::max(left, available.left());
        top = std::max(top, available.top());
    }
    return {left, top};
}

void placeDialog(QWidget& dialog, const QWidget& panel) {
    const QWidget* window = panel.window();
    const QRect outer = window->frameGeometry();
    const QRect inner(panel.mapToGlobal(QPoint(0, 0)), panel.size());
    // The dialog has no frame until it is shown; the window manager gives it the same borders
    // as the main window.
    const QSize decoration = outer.size() - window->geometry().size();
    const QScreen* screen = window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // move() places a top-level window by its outer corner.
    dialog.move(dialogPlace(outer, inner, dialog.size() + decoration, available));
}

} // namespace tavo::ui
