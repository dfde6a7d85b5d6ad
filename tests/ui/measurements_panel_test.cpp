// View ▸ Measurements: the panel shows the readings of the current frame as the engine reads
// them, says where nothing can be measured, and follows new frames.
#include "core/analyzer.h"
#include "measure/readings_text.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/measurements_panel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// Runs the event loop for ms milliseconds.
void runEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

QAction* measurementsItem(MainWindow& window) {
    for (QAction* a : window.viewMenu()->actions())
        if (a->objectName() == QStringLiteral("mnuMeasurements")) return a;
    return nullptr;
}

TEST(MeasurementsPanel, ShowsTheCurrentFramesReadingsAndFollowsNewFrames) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    window.show();
    Analyzer& a = window.form().analyzer();
    QAction* item = measurementsItem(window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Measurements"));
    std::vector<bool> chosen;
    QObject::connect(&window, &MainWindow::measurementsShown,
                     [&chosen](bool shown) { chosen.push_back(shown); });
    item->trigger();
    MeasurementsPanel& panel = window.measurements();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Measurements"));
    EXPECT_EQ(chosen, std::vector<bool>{true});

    // Generator A at 20 Hz, 1 V; generator B off.
    window.form().act([&a] {
        a.genfreq[0] = 20;
        a.genomega[0] = kTwoPi * 20;
        a.cmdwin_click(1);
        a.cmdgs_click(0);
    });
    window.form().act([&a] { a.timsmp_timer(); });
    // The panel looks for a new frame ten times a second.
    runEvents(250);
    const std::vector<ReadingText> expected = channelTexts(readFrame(frameView(a)).channel[0]);
    const QStringList shown = panel.shownTexts(0);
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(expected[i].number) << expected[i].key;
        EXPECT_EQ(shown[static_cast<int>(i)],
                  QString::fromStdString(*expected[i].number + " " + expected[i].unit).trimmed())
            << expected[i].key;
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("20.0000 Hz")));
    EXPECT_TRUE(shown.contains(QStringLiteral("0.707107 V"))); // 1 V peak: its RMS
    // Nothing on ChB: its levels read 0, the rest cannot be measured and says so.
    const QStringList silent = panel.shownTexts(1);
    EXPECT_EQ(silent.front(), QStringLiteral("0 V"));
    EXPECT_TRUE(silent.contains(QStringLiteral("not measurable")));

    // A new frame at another frequency reaches the panel.
    window.form().act([&a] {
        a.genfreq[0] = 30;
        a.genomega[0] = kTwoPi * 30;
        a.timsmp_timer();
    });
    runEvents(250);
    EXPECT_TRUE(panel.shownTexts(0).contains(QStringLiteral("30.0000 Hz")));

    item->trigger();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace tavo::ui
