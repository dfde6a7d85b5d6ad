#include "ui/lamp_push_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tavo::ui {

LampPushButton::LampPushButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}

void LampPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Checked is the lamp's business; the button looks as an unchecked one does.
    option.state &= ~QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace tavo::ui
