// The window names its source: the title, File ▸ Open Recent and the Input menu's checked
// item follow every load, whether from the dialog, the command line or a drop.
#include "files/file_fixtures.h"
#include "instrument/analyzer.h"
#include "support/keep_cwd.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/recent_files_menu.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

using tavo::test::KeepCwd;
using tavo::test::TempDir;

// An 8000 Hz WAVE of 16-bit samples that rise by 300 and wrap every 50 points, so sample 1 is 300.
std::vector<std::uint8_t> monoWave(int points) {
    tavo::test::WaveSpec w;
    w.rate = 8000;
    std::vector<int> samples;
    for (int i = 0; i < points; ++i) samples.push_back((i % 50) * 300);
    w.data = tavo::test::pcm16(samples);
    return tavo::test::makeWave(w);
}

class WindowSource : public ::testing::Test {
  protected:
    KeepCwd cwd;
    TempDir dir;
    MainWindow window{1.0};
    Analyzer& a = window.form().analyzer();
    // Read at construction, before any load, so it is the bare title that loaded file names are
    // put in front of.
    QString caption = window.form().windowTitle();

    std::string text(const std::string& name) {
        // The text file holds 400 points, fewer than the 500-point wave, as the filelast check
        // below relies on.
        return dir.write(name, tavo::test::textData(1000, tavo::test::ramp(400)));
    }
    void drop(const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        const QPoint at(window.width() / 2, window.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // The drop is sent only after the window has accepted the drag.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
    }
    QMenu* recentMenu() { return window.recentFiles().menu(); }
    // The entries' texts as the menu shows them.
    QStringList recentTexts() {
        // Emitted so the menu rebuilds its entries, as opening it would.
        emit recentMenu()->aboutToShow();
        QStringList texts;
        for (QAction* item : recentMenu()->actions())
            if (!item->isSeparator() && item->objectName().isEmpty()) texts << item->text();
        return texts;
    }
};

TEST_F(WindowSource, ATextAndAWaveFileDroppedTogetherLoadAsChAAndChB) {
    const std::string wave = dir.write("b.wav", monoWave(500));
    drop({text("a.txt"), wave});
    EXPECT_EQ(a.source, "file");
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.panel.lblfilename.caption, "A←a.txt\nB←b.wav");
    // 400 text points against 500 wave points: the shorter gives the last address, 400 - 1 = 399.
    EXPECT_EQ(a.filelast, 399); // the shorter file's points
    // ChB holds the WAVE file's samples, full scale ±1 V.
    std::vector<double> chA(3), chB(3);
    // Three points from address 1, where the wave sample is 300; dividing by 32768 maps 16-bit
    // full scale to 1 V.
    ASSERT_TRUE(a.fileframe(1, 3, chA.data(), chB.data()));
    EXPECT_DOUBLE_EQ(chA[0], 1.0);
    EXPECT_DOUBLE_EQ(chB[0], 300.0 / 32768.0);
    // The title joins the loaded names with a comma, then a dash and the bare caption.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("a.txt, b.wav — ") + caption);
}

TEST_F(WindowSource, TheTitleNamesTheLoadedFilesAndNothingForTheGenerators) {
    EXPECT_EQ(window.windowTitle(), caption);
    window.openFiles({QString::fromStdString(text("one.txt"))});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("one.txt — ") + caption);
    // Switching to the generators puts back the bare caption.
    window.form().act([this] { a.mnugene_click(); });
    EXPECT_EQ(window.windowTitle(), caption);
}

TEST_F(WindowSource, OpenRecentListsTheLoadsNewestFirstAndOpensThemAgain) {
    // Starts from no entries so the counts below are exact.
    window.recentFiles().setEntries({});
    QList<QStringList> remembered;
    QObject::connect(&window.recentFiles(), &RecentFilesMenu::changed,
                     [&remembered](const QList<QStringList>& e) { remembered = e; });
    EXPECT_FALSE(recentMenu()->isEnabled());
    const std::string one = text("one.txt");
    const std::string two = text("two.txt");
    const std::string wave = dir.write("w.wav", monoWave(500));
    window.openFiles({QString::fromStdString(one)});
    drop({two, wave});
    // Loading one.txt again moves its entry to the front instead of adding a second one, so two
    // entries remain.
    window.openFiles({QString::fromStdString(one)});
    EXPECT_TRUE(recentMenu()->isEnabled());
    EXPECT_EQ(recentTexts(), (QStringList{"&1 one.txt", "&2 two.txt, w.wav"}));
    ASSERT_EQ(remembered.size(), 2);
    // The dropped pair is remembered as one entry of full paths, in drop order.
    EXPECT_EQ(remembered[1],
              (QStringList{QString::fromStdString(two), QString::fromStdString(wave)}));

    // The second entry opens both files again.
    for (QAction* item : recentMenu()->actions())
        if (item->text() == QStringLiteral("&2 two.txt, w.wav")) item->trigger();
    EXPECT_EQ(a.panel.lblfilename.caption, "A←two.txt\nB←w.wav");
    // Opening an entry moves it to the front.
    EXPECT_EQ(recentTexts(), (QStringList{"&1 two.txt, w.wav", "&2 one.txt"}));

    // At most eight, the oldest dropped.
    for (int i = 0; i < 9; ++i)
        window.openFiles({QString::fromStdString(text("f" + std::to_string(i) + ".txt"))});
    const QStringList texts = recentTexts();
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(texts.front(), "&1 f8.txt");
    EXPECT_EQ(texts.back(), "&8 f1.txt");

    auto* clear = recentMenu()->findChild<QAction*>(QStringLiteral("actionClearRecent"));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    // Clearing reports an empty list and disables the menu.
    EXPECT_TRUE(remembered.isEmpty());
    EXPECT_FALSE(recentMenu()->isEnabled());
}

TEST_F(WindowSource, TheInputMenuChecksTheSourceInUse) {
    QAction* gene = window.findChild<QAction*>(QStringLiteral("actionGenerators"));
    QAction* file = window.findChild<QAction*>(QStringLiteral("actionDataFile"));
    QAction* card = window.findChild<QAction*>(QStringLiteral("actionSoundCard"));
    ASSERT_TRUE(gene && file && card);
    // Emits aboutToShow before reading the check marks, as opening the menu would.
    auto checked = [&] {
        emit window.inputMenu()->aboutToShow();
        return std::vector<bool>{gene->isChecked(), file->isChecked(), card->isChecked()};
    };
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));
    window.openFiles({QString::fromStdString(text("one.txt"))});
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
    // Triggering the Generators item switches the source to "gene" and moves the check mark back
    // to it.
    gene->trigger();
    EXPECT_EQ(a.source, "gene");
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));
}

} // namespace
} // namespace tavo::ui
