// The Analysis menu: every frame length the engine takes (the N buttons' three and the long
// frames of the FFT method), the three methods, the windows and the averagings (the panel's
// and more), and amplitude correction. Its marks follow the engine whenever it opens, so the
// panel's buttons and the menu never disagree.
#include "ui/main_window.h"

#include "analysis/window_shapes.h"
#include "core/number_text.h"
#include "instrument/analyzer.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <functional>

namespace tavo::ui {

void MainWindow::buildAnalysisMenu() {
    addText(analysisMenu_, QStringLiteral("解析(&A)"));
    FrmMain* f = form_;

    QMenu* lengths = analysisMenu_->addMenu(QString());
    addText(lengths, QStringLiteral("フレーム長"));
    lengths->setObjectName(QStringLiteral("mnuFrameLength"));
    auto* lengthGroup = new QActionGroup(this);
    for (const int n : kFrameLengths) {
        QAction* a = lengths->addAction(QString::number(n));
        a->setCheckable(true);
        a->setData(n);
        lengthGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [f, n] { f->act([f, n] { f->analyzer().setframelength(n); }); });
    }

    QMenu* methods = analysisMenu_->addMenu(QString());
    addText(methods, QStringLiteral("方式"));
    methods->setObjectName(QStringLiteral("mnuMethod"));
    auto* methodGroup = new QActionGroup(this);
    for (const char* name : {"Normal", "Fast", "FFT"}) {
        const std::string method = name;
        QAction* a = methods->addAction(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setData(QString::fromLatin1(name));
        methodGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [f, method] { f->act([f, method] { f->analyzer().setmethod(method); }); });
    }

    // Each window item holds the name the engine gives its window, so the mark follows
    // windowname(). The panel's three are its buttons.
    QMenu* windows = analysisMenu_->addMenu(QString());
    addText(windows, QStringLiteral("窓関数"));
    windows->setObjectName(QStringLiteral("mnuWindow"));
    auto* windowGroup = new QActionGroup(this);
    const auto windowItem = [windowGroup, f](QMenu* menu, const QString& text, const QString& name,
                                             std::function<void(Analyzer&)> choose) {
        QAction* a = menu->addAction(text);
        a->setCheckable(true);
        a->setData(name);
        windowGroup->addAction(a);
        connect(a, &QAction::triggered, menu,
                [f, choose] { f->act([f, choose] { choose(f->analyzer()); }); });
    };
    for (int i = 0; i < 3; ++i) {
        const QString caption =
            QString::fromStdString(f->analyzer().panel.cmdwin[static_cast<std::size_t>(i)].caption);
        windowItem(windows, caption, caption, [i](Analyzer& a) { a.cmdwin_click(i); });
    }
    windows->addSeparator();
    for (const WindowShape shape :
         {WindowShape::Hamming, WindowShape::BlackmanHarris, WindowShape::FlatTop}) {
        const QString name = QString::fromStdString(windowName(shape, 0));
        windowItem(windows, name, name, [shape](Analyzer& a) { a.setwindow(shape); });
    }
    QMenu* kaiser = windows->addMenu(QStringLiteral("Kaiser"));
    kaiser->setObjectName(QStringLiteral("mnuKaiser"));
    for (const double beta : kKaiserBetas) {
        const QString name = QString::fromStdString(windowName(WindowShape::Kaiser, beta));
        windowItem(kaiser, QStringLiteral("β = ") + QString::fromStdString(gtext(beta)), name,
                   [beta](Analyzer& a) { a.setwindow(WindowShape::Kaiser, beta); });
    }

    // The averaging items likewise hold avgname()'s names.
    QMenu* averaging = analysisMenu_->addMenu(QString());
    addText(averaging, QStringLiteral("平均化"));
    averaging->setObjectName(QStringLiteral("mnuAveraging"));
    auto* averagingGroup = new QActionGroup(this);
    const auto averagingItem = [averagingGroup, f](QMenu* menu, const QString& name,
                                                   std::function<void(Analyzer&)> choose) {
        QAction* a = menu->addAction(name);
        a->setCheckable(true);
        a->setData(name);
        averagingGroup->addAction(a);
        connect(a, &QAction::triggered, menu,
                [f, choose] { f->act([f, choose] { choose(f->analyzer()); }); });
        return a;
    };
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromStdString(
            f->analyzer().panel.cmdavgmode[static_cast<std::size_t>(i)].caption);
        averagingItem(averaging, caption, [i](Analyzer& a) { a.cmdavgmode_click(i); });
    }
    averaging->addSeparator();
    QMenu* exponential = averaging->addMenu(QString());
    addText(exponential, QStringLiteral("指数平均"));
    exponential->setObjectName(QStringLiteral("mnuExponential"));
    for (const int tau : {2, 4, 8, 16, 32, 64}) {
        QAction* item = averagingItem(exponential, QStringLiteral("EXP ") + QString::number(tau),
                                      [tau](Analyzer& a) { a.setexpavg(tau); });
        item->setText(QStringLiteral("τ = ") + QString::number(tau));
    }
    QAction* peak =
        averagingItem(averaging, QStringLiteral("PEAK"), [](Analyzer& a) { a.setpeakhold(); });
    addText(peak, QStringLiteral("ピークホールド"));

    // The marks are set from the engine each time the menu (or a submenu) opens.
    const auto follow = [f, lengthGroup, methodGroup, windowGroup, averagingGroup] {
        const Analyzer& a = f->analyzer();
        const QString window = QString::fromStdString(a.windowname());
        for (QAction* item : windowGroup->actions()) item->setChecked(item->data() == window);
        const QString average = QString::fromStdString(a.avgname());
        for (QAction* item : averagingGroup->actions()) item->setChecked(item->data() == average);
        for (QAction* item : lengthGroup->actions()) item->setChecked(item->data() == a.npoint);
        const QString shown = QString::fromStdString(a.framemethod());
        for (QAction* item : methodGroup->actions()) {
            item->setChecked(item->data() == shown);
            item->setEnabled(a.methodusable(item->data().toString().toStdString()));
        }
    };
    connect(analysisMenu_, &QMenu::aboutToShow, this, follow);
    connect(lengths, &QMenu::aboutToShow, this, follow);
    connect(methods, &QMenu::aboutToShow, this, follow);
    for (QMenu* menu : {windows, kaiser, averaging, exponential})
        connect(menu, &QMenu::aboutToShow, this, follow);
    follow();

    // A remembered on/off setting of the engine: the item sets it and says so, and its mark
    // follows the engine whenever the menu opens.
    auto addSetting = [this, f](const QString& japanese, const QString& name,
                                bool Analyzer::*setting, void (MainWindow::*chosen)(bool)) {
        QAction* item = analysisMenu_->addAction(QString());
        addText(item, japanese);
        item->setObjectName(name);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, f, setting, chosen](bool on) {
            f->act([f, setting, on] { f->analyzer().*setting = on; });
            emit(this->*chosen)(on);
        });
        connect(analysisMenu_, &QMenu::aboutToShow, item,
                [f, item, setting] { item->setChecked(f->analyzer().*setting); });
    };
    analysisMenu_->addSeparator();
    // Spectra divided by the window's coherent gain: a sine reads its amplitude.
    addSetting(QStringLiteral("振幅補正"), QStringLiteral("mnuAmplitudeCorrection"),
               &Analyzer::ampcorr, &MainWindow::amplitudeCorrectionChosen);
    // Files opened from now on are read whole, however long; the file loaded stays as read.
    addSetting(QStringLiteral("録音全体"), QStringLiteral("mnuWholeRecordings"),
               &Analyzer::wholerec, &MainWindow::wholeRecordingsChosen);
}

} // namespace tavo::ui
