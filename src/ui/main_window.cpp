#include "ui/main_window.h"

#include "ui/form_stage.h"
#include "ui/frm_main.h"
#include "ui/menu_mnemonics.h"
#include "ui/zoom_steps.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace tavo::ui {

MainWindow::MainWindow(double zoom, QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainWindow");
    form_ = new FrmMain(zoom, this);
    // The form is a window of its own when it stands alone (the tests use it so); here it is
    // the central part of this one, on a stage that follows the window's size.
    form_->setWindowFlags(Qt::Widget);
    stage_ = new FormStage(*form_, this);
    setCentralWidget(stage_);
    setWindowTitle(form_->windowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/packaging/tavo.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    fileMenu_ = menuBar()->addMenu(tr("&File"));
    inputMenu_ = menuBar()->addMenu(tr("&Input"));
    outputMenu_ = menuBar()->addMenu(tr("&Output"));
    viewMenu_ = menuBar()->addMenu(tr("&View"));
    analysisMenu_ = menuBar()->addMenu(tr("&Analysis"));
    helpMenu_ = menuBar()->addMenu(tr("&Help"));
    buildFileMenu();
    buildInputMenu();
    buildOutputMenu();
    buildViewMenu();
    buildAnalysisMenu();
    buildHelpMenu();
    // Every menu text in the language chosen so far (Japanese until told otherwise).
    showTexts();
    // Empty menus stay off the bar.
    for (QMenu* m : {fileMenu_, inputMenu_, outputMenu_, viewMenu_, analysisMenu_, helpMenu_})
        m->menuAction()->setVisible(!m->isEmpty());
    // The window is at least as large as the form at its chosen zoom (the stage asks for
    // that much) and may be larger: maximised, full screen or dragged, the form grows with it.
    setAcceptDrops(true);
    // Items without a key of their own get one each time their menu opens.
    keepMnemonics(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::fitToForm() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    layout()->activate();
    resize(sizeHint().expandedTo(minimumSize()));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool free = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    stage_->setFree(free);
    showZoomChoices();
    // Back to normal: the window its own size again (the system may restore another).
    if (!free) QTimer::singleShot(0, this, &MainWindow::fitToForm);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The bar grows the window when it appears; gone again, it would leave the stage taller
    // than the form, a band of the background above and below the panel.
    if (watched == statusBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &MainWindow::fitToForm);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The form ends the analyzer and its timers as when it is closed on its own.
    form_->close();
    event->accept();
}

} // namespace tavo::ui
