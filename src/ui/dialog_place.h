#pragma once
// Where the file dialogs open: over the main window's panel, below its title bar (and menu
// bar), and never off the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavo::ui {

// The outer top-left corner of a dialog of outer size dialog opened over a window whose outer
// rectangle is outer and whose panel (the area under its title and menu bars) is inner: top at
// the window's top plus its outer minus inner height, left at the window's left plus half the
// difference of outer and inner width. The dialog is then moved as little as needed to lie
// inside available (the screen's free area); a dialog larger than that keeps its top-left
// corner on the screen.
QPoint dialogPlace(const QRect& outer, const QRect& inner, QSize dialog, const QRect& available);

// Moves dialog (a top-level window not yet shown) to its place over the window that holds
// panel (the front panel, standing alone or inside the program's main window).
void placeDialog(QWidget& dialog, const QWidget& panel);

} // namespace tavo::ui
