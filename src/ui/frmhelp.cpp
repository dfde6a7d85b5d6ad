#include "ui/frmhelp.h"
#include "ui/window_fonts.h"

namespace tavo::ui {

Frmhelp::Frmhelp(const LayoutScale& scale, QWidget* parent)
    : QWidget(parent, Qt::Tool), lblhelp_(new QLabel(this)) {
    setObjectName("Frmhelp");
    setWindowTitle("TAVO Help");
    // The window shows while the right button is held on a control; it must not steal the
    // focus (and with it the mouse release) from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(scale.px(4470), scale.px(2775));
    move(scale.px(945), scale.px(2295));

    lblhelp_->setObjectName("lblhelp");
    lblhelp_->setGeometry(scale.rect(0, 0, 4452, 2772));
    lblhelp_->setFrameShape(QFrame::Box);
    lblhelp_->setWordWrap(true);
    lblhelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblhelp_->setAutoFillBackground(true);
    QPalette pal = lblhelp_->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    lblhelp_->setPalette(pal);
    QFont font;
    font.setFamilies(gothicFamilies());
    font.setPixelSize(scale.fontPixels(9));
    lblhelp_->setFont(font);
}

void Frmhelp::showText(const QString& text) {
    lblhelp_->setText(text);
    show();
    raise();
}

} // namespace tavo::ui
