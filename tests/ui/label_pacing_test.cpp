// Timer ticks come faster than the display shows them: their labels reach the widgets at most
// once per refresh, always in the last tick's state, while the controls and timers follow each
// tick at once and a user's action shows everything at once.
#include "ui_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

namespace tavo::ui::test {
namespace {

class LabelPacing : public WindowTest {
  protected:
    LabelPacing() {
        // Both generators on, a spectrum above the time trace, the search readouts on: the
        // readout of the trace changes with every frame.
        a.cmdgs_click(0);
        a.cmdgs_click(1);
        a.cmdsecond_click();
        a.cmdspec_click(0);
        a.cmdseaon_click();
        frm.sync();
        // Long enough that a few ticks certainly fall inside one interval.
        frm.labelPacer().setIntervalMs(300);
        // Only the ticks a test runs itself: the running timer would add its own while the
        // test waits.
        frm.findChild<QTimer*>("timsmp")->stop();
        readout = find<QLabel>("lblsearch(1)");
    }
    QString model() const { return QString::fromStdString(a.panel.lblsearch[1].caption); }
    void waitForThePacer() {
        QElapsedTimer clock;
        clock.start();
        while (frm.labelPacer().waiting() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QLabel* readout = nullptr;
};

TEST_F(LabelPacing, TicksInsideOneRefreshShowTheLastStateOnce) {
    ASSERT_EQ(readout->text(), model());
    const QString shown = readout->text();
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        tick("timsmp");
        captions << model();
    }
    ASSERT_NE(captions.front(), captions.back()) << "the readout must change from tick to tick";
    // The ticks came within the interval of the last push: nothing shown yet, one push due.
    EXPECT_EQ(readout->text(), shown);
    EXPECT_TRUE(frm.labelPacer().waiting());
    waitForThePacer();
    EXPECT_FALSE(frm.labelPacer().waiting());
    EXPECT_EQ(readout->text(), captions.back());
}

TEST_F(LabelPacing, ATickAfterAQuietRefreshShowsAtOnce) {
    frm.labelPacer().setIntervalMs(1);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5) QCoreApplication::processEvents();
    tick("timsmp");
    EXPECT_EQ(readout->text(), model());
    EXPECT_FALSE(frm.labelPacer().waiting());
}

TEST_F(LabelPacing, AUserActionShowsTheLabelsAtOnce) {
    tick("timsmp");
    tick("timsmp");
    ASSERT_NE(readout->text(), model());
    find<QPushButton>("cmdpause")->click();
    EXPECT_EQ(readout->text(), model());
    // The push that was due has nothing left to do, and is dropped.
    EXPECT_FALSE(frm.labelPacer().waiting());
}

TEST_F(LabelPacing, TimersFollowEveryTick) {
    // A shorter frame time set behind the window's back: the very next tick re-times the
    // timer, while the labels still wait for the refresh.
    auto* timer = frm.findChild<QTimer*>("timsmp");
    const int before = timer->interval();
    a.panel.vstrange.setValue(a.panel.vstrange.max());
    tick("timsmp");
    ASSERT_NE(a.panel.timsmp.intervalMs, before);
    EXPECT_EQ(timer->interval(), a.panel.timsmp.intervalMs);
    EXPECT_TRUE(frm.labelPacer().waiting());
}

} // namespace
} // namespace tavo::ui::test
