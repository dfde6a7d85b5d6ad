// The real window at the shortest frame time (1 ms timer) with N = 1024, both generators on
// and both screens shown, left running for a few seconds: the share of one core the process
// uses, and how many frames were analyzed and how often each plotting area and the readouts
// under them were painted.
// bench/window_cpu.sh runs it on a virtual display (Xvfb) as a user would see the window.
#include "instrument/analyzer.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/qt_surface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;

    tavo::ui::MainWindow window; // the program's window: menu bar over the front panel
    window.show();
    tavo::ui::FrmMain& frm = window.form();
    tavo::Analyzer& a = frm.analyzer();
    a.cmdPup_click();
    a.cmdPup_click(); // N = 1024
    a.cmdgs_click(0);
    a.cmdgs_click(1);
    a.cmdsecond_click();
    a.cmdspec_click(0);           // PWR SP ChA above TIME ChA
    a.cmdseaon_click();           // the search readouts under both screens
    a.panel.vstrange.setValue(0); // T = 0.01 s: the 1 ms timer
    frm.sync();

    PaintCounter counter[2], readouts;
    for (int s = 0; s < 2; ++s) frm.surface(s).installEventFilter(&counter[s]);
    // The search readouts change with every frame.
    for (const char* name : {"lblsearch(0)", "lblsearch(1)"})
        frm.findChild<QWidget*>(QString::fromLatin1(name))->installEventFilter(&readouts);
    // Let the window settle on the display before measuring.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 20);

    const double startTime = a.gentime[0];
    const int startPaints[2] = {counter[0].paints, counter[1].paints};
    const int startReadouts = readouts.paints;
    const double startCpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
    QApplication::exec();
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
    const double cpu = cpuSeconds() - startCpu;
    const double frames = (a.gentime[0] - startTime) / 0.35;

    std::printf("platform %s (%.0f Hz), N = %d, %.1f s\n", qPrintable(QApplication::platformName()),
                frm.surface(0).screen()->refreshRate(), a.npoint, elapsed);
    std::printf("CPU: %.1f %% of one core\n", 100 * cpu / elapsed);
    std::printf("ticks: %.0f per second\n", frames / elapsed);
    for (int s = 0; s < 2; ++s)
        std::printf("paints of screen %d: %.1f per second\n", s,
                    (counter[s].paints - startPaints[s]) / elapsed);
    std::printf("paints of the two search readouts: %.1f per second\n",
                (readouts.paints - startReadouts) / elapsed);
    return 0;
}
