// The window's zoom: the View menu's steps and the zoom keys through them, the window's size
// following each step, and a maximised or full-screen window whose form fills it whole.
#include "ui/form_stage.h"
#include "ui/frm_main.h"
#include "ui/layout_scale.h"
#include "ui/main_window.h"
#include "ui/measurements_panel.h"
#include "ui/zoom_steps.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace tavo::ui {
namespace {

QSize formSize(double zoom) {
    const LayoutScale scale(zoom);
    return {scale.px(kWindowWidth), scale.px(kWindowHeight)};
}

class WindowZoomTest : public ::testing::Test {
  protected:
    MainWindow window{1.5};
    QWidget& stage = *window.centralWidget();
    FrmMain& form = window.form();

    WindowZoomTest() {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~WindowZoomTest() override {
        // No window state carries over to the next test's window.
        window.showNormal();
        QApplication::processEvents();
    }
    QAction* item(const char* name) {
        auto* a = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Lets queued work (the window's fitting after a state change) run.
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The form fills the stage one way, keeps its proportions and stands in the middle.
    void expectFilledAndCentred() {
        const double zoom = form.scale().zoom();
        EXPECT_EQ(form.size(), formSize(zoom));
        EXPECT_NEAR(zoom, LayoutScale::fitZoom(stage.size()), 1e-9);
        EXPECT_TRUE(form.width() == stage.width() || form.height() == stage.height())
            << form.width() << " x " << form.height() << " in " << stage.width() << " x "
            << stage.height();
        const QRect placed = form.geometry();
        EXPECT_LE(std::abs(placed.left() - (stage.width() - placed.right() - 1)), 1);
        EXPECT_LE(std::abs(placed.top() - (stage.height() - placed.bottom() - 1)), 1);
    }
};

TEST_F(WindowZoomTest, TheViewMenuHasTheStepsAndTheKeys) {
    QStringList steps;
    for (QAction* a : window.viewMenu()->actions())
        if (a->isCheckable() && a->text().endsWith(QStringLiteral(" %"))) steps << a->text();
    EXPECT_EQ(steps, QStringList(
                         {"100 %", "125 %", "150 %", "200 %", "250 %", "300 %", "350 %", "400 %"}));
    EXPECT_EQ(item("mnuZoomIn")->shortcuts(),
              QList<QKeySequence>(
                  {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
    EXPECT_EQ(item("mnuZoomOut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(item("mnuZoomReset")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_EQ(item("mnuFullScreen")->shortcut(), QKeySequence(Qt::Key_F11));
    for (const char* name : {"mnuZoomIn", "mnuZoomOut", "mnuZoomReset", "mnuFullScreen"})
        EXPECT_TRUE(window.viewMenu()->actions().contains(item(name))) << name;
    window.setLanguage(Language::English);
    EXPECT_EQ(item("mnuZoomIn")->text(), QStringLiteral("Zoom &in"));
    EXPECT_EQ(item("mnuFullScreen")->text(), QStringLiteral("&Full screen"));
}

// A key, and the zoom it leaves chosen.
struct KeyStep {
    Qt::Key key;
    double zoom;
    double told; // what zoomChosen says (0: the screen's zoom)
};
void PrintTo(const KeyStep& s, std::ostream* os) {
    *os << QKeySequence(s.key).toString().toStdString() << " -> " << s.zoom;
}

TEST_F(WindowZoomTest, TheKeysStepThroughTheZoomsAndTheWindowFollows) {
    // The offscreen screen is 800 x 600: its own zoom is 100 %.
    ASSERT_EQ(window.screenZoom(), 1.0);
    QSignalSpy told(&window, &MainWindow::zoomChosen);
    const std::vector<KeyStep> steps{
        {Qt::Key_Plus, 2.0, 2.0},  {Qt::Key_Equal, 2.5, 2.5}, {Qt::Key_Minus, 2.0, 2.0},
        {Qt::Key_Minus, 1.5, 1.5}, {Qt::Key_0, 1.0, 0.0},     {Qt::Key_Plus, 1.25, 1.25},
    };
    const QSize around = window.size() - stage.size(); // menu bar and status bar
    for (const KeyStep& s : steps) {
        SCOPED_TRACE(::testing::PrintToString(s));
        const int toldBefore = static_cast<int>(told.count());
        QTest::keyClick(&window, s.key, Qt::ControlModifier);
        EXPECT_EQ(window.zoom(), s.zoom);
        ASSERT_EQ(told.count(), toldBefore + 1);
        EXPECT_EQ(told.last().at(0).toDouble(), s.told);
        // The window is the form's size at that zoom, with the same bars around it.
        EXPECT_EQ(form.scale().zoom(), s.zoom);
        EXPECT_EQ(form.size(), formSize(s.zoom));
        EXPECT_EQ(stage.size(), formSize(s.zoom));
        EXPECT_EQ(form.pos(), QPoint(0, 0));
        EXPECT_EQ(window.size() - stage.size(), around);
        // The menu ticks the step.
        for (QAction* a : window.viewMenu()->actions()) {
            if (!a->text().endsWith(QStringLiteral(" %"))) continue;
            EXPECT_EQ(a->isChecked(), a->data().toInt() == zoomPercent(s.zoom))
                << a->text().toStdString();
        }
    }
}

TEST_F(WindowZoomTest, AtTheEndsTheKeysStay) {
    QSignalSpy told(&window, &MainWindow::zoomChosen);
    struct End {
        const char* step;
        Qt::Key key;
        const char* item;
        double zoom;
    };
    for (const End& end : {End{"400 %", Qt::Key_Plus, "mnuZoomIn", 4.0},
                           End{"100 %", Qt::Key_Minus, "mnuZoomOut", 1.0}}) {
        SCOPED_TRACE(end.step);
        QAction* step = nullptr;
        for (QAction* a : window.viewMenu()->actions())
            if (a->text() == QString::fromLatin1(end.step)) step = a;
        ASSERT_NE(step, nullptr);
        step->trigger();
        const QSize size = window.size();
        const auto toldBefore = told.count();
        EXPECT_FALSE(item(end.item)->isEnabled());
        QTest::keyClick(&window, end.key, Qt::ControlModifier);
        EXPECT_EQ(window.zoom(), end.zoom);
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(told.count(), toldBefore);
    }
}

TEST_F(WindowZoomTest, AMaximisedWindowsFormFillsItAndNormalBringsTheChosenZoomBack) {
    // On the 800 x 600 screen a form at 100 % grows, one at 150 % (larger than the screen)
    // shrinks: the window's size decides.
    for (const double chosen : {1.0, 1.5}) {
        SCOPED_TRACE(chosen);
        window.setZoom(chosen);
        const QSize normal = window.size();
        window.showMaximized();
        settle();
        ASSERT_TRUE(window.isMaximized());
        expectFilledAndCentred();
        EXPECT_EQ(form.scale().zoom() > chosen, chosen == 1.0);
        EXPECT_EQ(window.zoom(), chosen); // still the chosen one
        // The zoom entries and keys rest meanwhile.
        EXPECT_FALSE(item("mnuZoomIn")->isEnabled());
        EXPECT_FALSE(item("mnuZoomReset")->isEnabled());
        const double fitted = form.scale().zoom();
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(form.scale().zoom(), fitted);
        EXPECT_EQ(window.zoom(), chosen);

        window.showNormal();
        settle();
        EXPECT_EQ(form.scale().zoom(), chosen);
        EXPECT_EQ(form.size(), formSize(chosen));
        EXPECT_EQ(window.size(), normal);
        EXPECT_TRUE(item("mnuZoomIn")->isEnabled());
    }
}

TEST_F(WindowZoomTest, F11MakesTheWindowFullScreenAndBack) {
    window.setZoom(1.0);
    const QSize normal = window.size();
    QTest::keyClick(&window, Qt::Key_F11);
    settle();
    ASSERT_TRUE(window.isFullScreen());
    EXPECT_TRUE(item("mnuFullScreen")->isChecked());
    EXPECT_EQ(window.size(), window.screen()->geometry().size());
    // Larger than the chosen 100 %, between the steps, in proportion.
    expectFilledAndCentred();
    EXPECT_GT(form.scale().zoom(), 1.0);
    // The surfaces follow the form's zoom.
    QtSurface& lower = form.surface(0);
    EXPECT_EQ(
        lower.image().size(),
        QSize(static_cast<int>(std::lround(lower.scaleWidth() * form.scale().pixelsPerUnit())),
              static_cast<int>(std::lround(lower.scaleHeight() * form.scale().pixelsPerUnit()))));

    QTest::keyClick(&window, Qt::Key_F11);
    settle();
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_FALSE(item("mnuFullScreen")->isChecked());
    EXPECT_EQ(form.scale().zoom(), 1.0);
    EXPECT_EQ(window.size(), normal);
}

TEST_F(WindowZoomTest, ALargerWindowGrowsTheFormInProportion) {
    window.setZoom(1.0);
    // Wider only: the height still decides, and the form stands in the middle.
    window.resize(window.width() + 300, window.height());
    settle();
    EXPECT_EQ(form.scale().zoom(), 1.0);
    expectFilledAndCentred();
    EXPECT_GT(form.x(), 100);
    // Larger both ways: the zoom grows with the tighter side.
    window.resize(window.width() + 400, window.height() + 150);
    settle();
    expectFilledAndCentred();
    EXPECT_GT(form.scale().zoom(), 1.2);
    // A chosen zoom makes the window its own size again.
    window.setZoom(1.25);
    EXPECT_EQ(stage.size(), formSize(1.25));
    EXPECT_EQ(form.scale().zoom(), 1.25);
}

TEST_F(WindowZoomTest, AMeasurementsPanelOfItsOwnLeavesTheWindowAsItWas) {
    const QSize normal = window.size();
    QAction* shown = window.findChild<QAction*>(QStringLiteral("mnuMeasurements"));
    ASSERT_NE(shown, nullptr);
    shown->trigger();
    settle();
    // The 800-pixel screen has no room beside the form: the panel stands on its own.
    ASSERT_TRUE(window.measurements().isFloating());
    EXPECT_EQ(window.size(), normal);
    EXPECT_EQ(form.scale().zoom(), 1.5);
    shown->trigger();
    settle();
    EXPECT_EQ(window.size(), normal);
}

} // namespace
} // namespace tavo::ui
