// The Analysis menu: every frame length the engine takes (the N buttons' three and the long
// frames of the FFT method) and the three methods. Its marks follow the engine whenever it
// opens, so the N and method buttons of the panel and the menu never disagree.
#include "ui/main_window.h"

#include "core/analyzer.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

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

    // The marks are set from the engine each time the menu (or a submenu) opens.
    const auto follow = [f, lengthGroup, methodGroup] {
        const Analyzer& a = f->analyzer();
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
    follow();

    // Files opened from now on are read whole, however long; the file loaded stays as read.
    analysisMenu_->addSeparator();
    QAction* whole = analysisMenu_->addAction(QString());
    addText(whole, QStringLiteral("録音全体"));
    whole->setObjectName(QStringLiteral("mnuWholeRecordings"));
    whole->setCheckable(true);
    connect(whole, &QAction::triggered, this, [this, f](bool on) {
        f->act([f, on] { f->analyzer().wholerec = on; });
        emit wholeRecordingsChosen(on);
    });
    connect(analysisMenu_, &QMenu::aboutToShow, whole,
            [f, whole] { whole->setChecked(f->analyzer().wholerec); });
}

} // namespace tavo::ui
