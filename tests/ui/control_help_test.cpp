// Beside the right-click help: a control's help is its tooltip and its "What's This?" text,
// and F1 shows the focused control's help until the key is let go.
#include "ui/frm_main.h"
#include "ui/frmhelp.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

TEST(ControlHelp, TooltipWhatsThisAndF1ShowTheRightClickHelp) {
    MainWindow window{1.0};
    window.show();
    window.setLanguage(Language::English);
    auto* power = window.form().findChild<QWidget*>(QStringLiteral("cmdgs(1)"));
    ASSERT_NE(power, nullptr);
    const QString expected = QStringLiteral("Switches function generator (oscillator) B on or off");
    const QPoint at(power->width() / 2, power->height() / 2);

    QHelpEvent tip(QEvent::ToolTip, at, power->mapToGlobal(at));
    QApplication::sendEvent(power, &tip);
    EXPECT_TRUE(QToolTip::text().startsWith(expected)) << QToolTip::text().toStdString();
    QToolTip::hideText();

    // A scroll bar without help of its own says what it is.
    auto* bar = window.form().findChild<QWidget*>(QStringLiteral("hsavg"));
    ASSERT_NE(bar, nullptr);
    QHelpEvent barTip(QEvent::ToolTip, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &barTip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Number of averages"));
    QToolTip::hideText();

    // "What's This?" mode asks the control whether it has a text before a click shows it.
    QHelpEvent query(QEvent::QueryWhatsThis, at, power->mapToGlobal(at));
    query.ignore();
    QApplication::sendEvent(power, &query);
    EXPECT_TRUE(query.isAccepted());
    bool inMenu = false;
    for (QAction* a : window.helpMenu()->actions())
        if (a->objectName() == QStringLiteral("mnuWhatsThis")) {
            inMenu = true;
            EXPECT_EQ(a->text(), QStringLiteral("What's &This?"));
            EXPECT_EQ(a->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
        }
    EXPECT_TRUE(inMenu);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(power, &press);
    Frmhelp* help = window.form().host().help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->lblhelp()->text().startsWith(expected));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(power, &release);
    EXPECT_FALSE(help->isVisible());
    // The key only asked for help: the generator is still off.
    EXPECT_EQ(window.form().analyzer().genpower[1], "OFF");
}

} // namespace
} // namespace tavo::ui
