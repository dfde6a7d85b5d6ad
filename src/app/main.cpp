// TAVO: a two-channel FFT analyzer.
#include "ui/frm_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tavo::ui::FrmMain window;
    window.show();
    return app.exec();
}
