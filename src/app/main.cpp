// TAVO: a two-channel FFT analyzer.
#include "ui/live_options.h"
#include "ui/main_window.h"

#include <QCommandLineParser>

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt adopts the user's locale; numbers in files and labels always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // One style everywhere, so the flat toggle buttons show their back colour alike.
    QApplication::setStyle("Fusion");
    QCommandLineParser parser;
    parser.addHelpOption();
    tavo::ui::addLiveOptions(parser);
    parser.process(app);
    if (tavo::ui::listAudioIfAsked(parser)) return 0;
    tavo::ui::MainWindow window;
    window.show();
    tavo::ui::startLiveIfAsked(parser, window);
    return app.exec();
}
