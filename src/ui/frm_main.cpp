#include "ui/frm_main.h"

namespace tavo::ui {

FrmMain::FrmMain(QWidget* parent) : QWidget(parent) {
    setObjectName("FrmMain");
    setWindowTitle(QString::fromUtf8("TAVO - Ver.1.3β"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

} // namespace tavo::ui
