// The window from the keyboard: Tab walks the buttons and scroll bars in their reading order,
// Space and Enter press the focused button.
#include "ui_fixture.h"

#include <QFocusFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace tavo::ui::test {
namespace {

void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// The controls Tab reaches, in order, once round the window.
QStringList tabChain(FrmMain& frm) {
    QStringList names;
    QWidget* w = &frm;
    do {
        w = w->nextInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&frm) && w->isEnabled())
            names << w->objectName();
    } while (w != &frm);
    return names;
}

TEST_F(WindowTest, EveryShownButtonAndBarTakesTheFocusInReadingOrder) {
    const QStringList chain = tabChain(frm);
    QList<QWidget*> controls;
    for (QPushButton* b : frm.findChildren<QPushButton*>()) controls << b;
    for (QScrollBar* b : frm.findChildren<QScrollBar*>()) controls << b;
    for (QWidget* w : controls) {
        if (w->isVisibleTo(&frm) && w->isEnabled()) {
            EXPECT_TRUE(chain.contains(w->objectName())) << w->objectName().toStdString();
        }
    }
    // Runs of the chain as the controls stand on the panel.
    const QStringList runs[] = {
        {"cmdsecond", "cmdstart", "cmdpause", "cmdifft", "cmdsave"},
        {"cmdwin(0)", "cmdwin(2)", "cmdwin(1)", "hsforceleft", "hsforceright"},
        {"cmdavgmode(0)", "cmdavgmode(1)", "cmdavgmode(2)", "hsavg", "cmdavgon", "cmdavgreset"},
        {"cmdspect(0)", "cmdspect(1)", "cmdspect(2)", "cmdspect(3)"},
    };
    for (const QStringList& run : runs) {
        const auto at = chain.indexOf(run.front());
        ASSERT_GE(at, 0) << run.front().toStdString();
        EXPECT_EQ(chain.mid(at, run.size()), run) << run.front().toStdString();
    }
    // Panels follow one another: the run controls, the bottom row, the input panel.
    EXPECT_LT(chain.indexOf("cmdsave"), chain.indexOf("cmdwin(0)"));
    EXPECT_LT(chain.indexOf("cmdtrion"), chain.indexOf("cmdgs(0)"));
}

TEST_F(WindowTest, TabMovesTheFocusAndSpaceOrEnterPressTheButton) {
    frm.show();
    QApplication::setActiveWindow(&frm);
    auto* start = find<QPushButton>("cmdstart");
    auto* pause = find<QPushButton>("cmdpause");
    start->setFocus(Qt::TabFocusReason);
    press(start, Qt::Key_Tab);
    EXPECT_EQ(frm.focusWidget(), pause);

    press(pause, Qt::Key_Return);
    EXPECT_TRUE(a.paused);
    press(start, Qt::Key_Space, " ");
    EXPECT_FALSE(a.paused);
    press(pause, Qt::Key_Enter);
    EXPECT_TRUE(a.paused);

    // A scroll bar with the focus moves by its arrow keys.
    auto* avg = find<QScrollBar>("hsavg");
    avg->setFocus(Qt::TabFocusReason);
    // It shows the focus by a frame around it.
    auto* frame = frm.findChild<QFocusFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->widget(), avg);
    const int before = a.panel.hsavg.value();
    press(avg, Qt::Key_Right);
    EXPECT_EQ(a.panel.hsavg.value(), before + 1);
}

} // namespace
} // namespace tavo::ui::test
