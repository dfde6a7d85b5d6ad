/*
 * Shrinks the font of buttons whose caption is wider than the button itself. needed() estimates
 * the width a caption takes. fitButtonCaptions tries the button's own size scaled to 95 %, 90 %,
 * and so on down to 70 %, and stops at the first that fits. A button that still does not fit keeps
 * the 70 % face, and buttons that already fit or have no caption are left alone.
 */
#include "ui/button_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace tavo::ui {

namespace {

// The width the button needs to show its caption whole.
int needed(const QAbstractButton& b) {
    // Check boxes and option buttons also draw an indicator, so their size hint stands for their
    // whole width.
    if (qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b))
        return b.sizeHint().width();
    const int margin = b.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b);
    const int frame = b.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
    return b.fontMetrics().horizontalAdvance(b.text()) + margin + 2 * frame;
}

} // namespace

void fitButtonCaptions(QWidget& root) {
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || needed(*b) <= b->width()) continue;
        const QFont own = b->font();
        const bool pixels = own.pixelSize() > 0;
        const double size = pixels ? own.pixelSize() : own.pointSizeF();
        QFont f = own;
        // The 1e-9 keeps the 70 % step despite drift from subtracting 0.05 repeatedly. For a 14 px
        // face the sizes tried are 13, 12, 11, 11, 10, 9.
        for (double share = 0.95; share >= 0.7 - 1e-9; share -= 0.05) {
            if (pixels)
                f.setPixelSize(std::max(1, static_cast<int>(std::floor(size * share))));
            else
                f.setPointSizeF(size * share);
            b->setFont(f);
            if (needed(*b) <= b->width()) break;
        }
    }
}

} // namespace tavo::ui
