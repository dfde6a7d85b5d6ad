// The platform side of the engine: beeps, busy pointer and the help window.
#include "ui/frmhelp.h"
#include "ui/qt_host.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

TEST(QtHost, HelpWindowShowsTheTextOnYellowAndHidesAgain) {
    QWidget window;
    QtHost host(&window, LayoutScale(1.5));
    EXPECT_EQ(host.help(), nullptr);
    host.hideHelp();
    host.showHelp("上画面を選択します");
    Frmhelp* help = host.help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "TAVO Help");
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->windowFlags() & Qt::Tool);
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->lblhelp()->objectName(), "lblhelp");
    EXPECT_EQ(help->lblhelp()->text(), QString::fromUtf8("上画面を選択します"));
    EXPECT_EQ(help->lblhelp()->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(help->lblhelp()->wordWrap());
    host.hideHelp();
    EXPECT_FALSE(help->isVisible());
    host.showHelp("トリガーをかけます");
    EXPECT_EQ(host.help(), help);
    EXPECT_EQ(help->lblhelp()->text(), QString::fromUtf8("トリガーをかけます"));
}

TEST(QtHost, BusyPointerIsSetOnceAndRestored) {
    QWidget window;
    QtHost host(&window, LayoutScale(1));
    host.setBusy(true);
    host.setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtHost, BeepsAreCounted) {
    QWidget window;
    QtHost host(&window, LayoutScale(1));
    host.beep();
    host.beep();
    EXPECT_EQ(host.beeps(), 2);
}

} // namespace
} // namespace tavo::ui
