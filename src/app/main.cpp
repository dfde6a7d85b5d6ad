// TAVO: a two-channel FFT analyzer.
#include "ui/frm_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // One style everywhere, so the flat toggle buttons show their back colour alike.
    QApplication::setStyle("Fusion");
    tavo::ui::FrmMain window;
    window.show();
    return app.exec();
}
