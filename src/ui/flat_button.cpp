#include "ui/flat_button.h"

#include <QPainter>

namespace tavo::ui {

FlatButton::FlatButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QPalette& pal = palette();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    g.fillRect(rect(), pal.color(QPalette::Button));
    // Pressed: a darker border and the caption nudged, as a flat button sinks.
    g.setPen(isDown() ? QColor(64, 64, 64) : QColor(160, 160, 160));
    g.drawRect(r);
    if (hasFocus()) {
        // The keyboard focus: a dotted frame inside the border.
        g.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        g.drawRect(r.adjusted(2, 2, -2, -2));
    }
    // The silver of an inactive input button is close to the style's greyed text colour, so a
    // disabled caption is drawn in a darker grey that stays readable on it.
    g.setPen(isEnabled() ? pal.color(QPalette::Active, QPalette::ButtonText)
                         : QColor(110, 110, 110));
    g.setFont(font());
    g.drawText(isDown() ? rect().translated(1, 1) : rect(), Qt::AlignCenter, text());
}

} // namespace tavo::ui
