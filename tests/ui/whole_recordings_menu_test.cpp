// "Whole recordings" in the Analysis menu: a long file dropped afterwards is read whole.
#include "instrument/analyzer.h"
#include "support/keep_cwd.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

namespace tavo::ui {
namespace {

// Searches only the Analysis menu's own actions by object name, giving null when the item is
// absent.
QAction* wholeItem(MainWindow& window) {
    for (QAction* a : window.analysisMenu()->actions())
        if (a->objectName() == QStringLiteral("mnuWholeRecordings")) return a;
    return nullptr;
}

TEST(WholeRecordingsMenu, TheItemTurnsTheSettingOnAndALongDropIsReadWhole) {
    test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    QAction* item = wholeItem(window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Whole recordings"));
    // The item is the last entry of the Analysis menu.
    EXPECT_EQ(window.analysisMenu()->actions().back(), item);
    // Emitted by hand as opening the menu would, before the item's check state is read.
    emit window.analysisMenu()->aboutToShow();
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(a.wholerec);

    std::vector<bool> chosen;
    QObject::connect(&window, &MainWindow::wholeRecordingsChosen,
                     [&chosen](bool on) { chosen.push_back(on); });
    item->trigger();
    EXPECT_TRUE(a.wholerec);
    EXPECT_EQ(chosen, std::vector<bool>{true});

    QByteArray text = "1000\r\n";
    // A header line of 1000, then 40000 values counting 0 to 100 over and over, so the last
    // point's index is 39999.
    for (int i = 0; i < 40000; ++i) text += QByteArray::number(i % 101) + "\r\n";
    const QString path = dir.filePath("long.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Any message box would be the truncation warning: count them.
    int boxes = 0;
    // Polls every 10 ms while the load processes events; each modal message box found is counted
    // and closed so the load can go on.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->close();
        }
    });
    poll.start();
    window.openFiles({path});
    EXPECT_EQ(boxes, 0);
    // Every point is read: the last address is 39999, not a truncated one.
    EXPECT_EQ(a.filelast, 39999);
    auto* bar = window.form().findChild<QScrollBar*>(QStringLiteral("hsadress"));
    ASSERT_NE(bar, nullptr);
    // The scroll bar spans all 39999 addresses, one page being one frame of npoint points.
    EXPECT_EQ(bar->maximum(), 39999);
    EXPECT_EQ(bar->pageStep(), a.npoint);
    bar->setValue(39999);
    EXPECT_EQ(a.fileaddr, 39999);
    // At address 39999 the first value is 39999 % 101 = 3; the file's single column leaves channel
    // 1 at 0.
    EXPECT_EQ(a.wave(0, 0), 39999 % 101);
    EXPECT_EQ(a.wave(1, 0), 0);

    // A second trigger turns the setting off and emits false.
    item->trigger();
    EXPECT_FALSE(a.wholerec);
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace tavo::ui
