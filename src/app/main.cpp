// TAVO: a two-channel FFT analyzer.
#include "ui/main_window.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt adopts the user's locale; numbers in files and labels always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // One style everywhere, so the flat toggle buttons show their back colour alike.
    QApplication::setStyle("Fusion");
    tavo::ui::MainWindow window;
    window.show();
    return app.exec();
}
