// The platform side of the engine: beeps, busy pointer and the help window.
#include "ui/english.h"
#include "ui/frmhelp.h"
#include "ui/qt_host.h"

#include "modal_script.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// The help window is made on the first showHelp: before it help() is null and hideHelp may still
// be called. Later calls reuse the same Frmhelp and only replace its label text, so the pointer
// stays equal across hide and show. The label is pale yellow (255, 255, 192) and wraps its words.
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

// Two setBusy(true) calls are undone by one setBusy(false). Qt override cursors stack, so the host
// must push the wait cursor only when it is not busy already. A second false, with nothing pushed,
// must leave no override cursor behind.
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

// Beeps make no sound here that a test could check, so the host counts them instead: two calls
// give 2.
TEST(QtHost, BeepsAreCounted) {
    QWidget window;
    QtHost host(&window, LayoutScale(1));
    host.beep();
    host.beep();
    EXPECT_EQ(host.beeps(), 2);
}

// A message about a file names the file beneath its text, which stays as the engine gave it;
// the error number says what it means in English.
TEST(QtHost, AFileMessageNamesItsFile) {
    QWidget window;
    QtHost host(&window, LayoutScale(1));
    const EnglishText english;
    host.setEnglish(&english);
    QString text, informative, title;
    // The script answers the modal box by rejecting it, so fileMessage returns instead of waiting.
    // done() then tells how many modal windows it handled.
    test::ModalScript script({[&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        text = box.text();
        informative = box.informativeText();
        title = box.windowTitle();
        box.reject();
    }});
    // The Japanese title comes back as "Save as" through EnglishText, while "Error 76" keeps its
    // words and gains its meaning in brackets.
    host.fileMessage("/no/such/folder/frame1.csv", "Error 76", "ファイル名を付けて保存",
                     MessageIcon::Warning, MessageButtons::RetryCancel);
    EXPECT_EQ(script.done(), 1u);
    EXPECT_EQ(text, QStringLiteral("Error 76 (folder not found)"));
    EXPECT_EQ(informative, QStringLiteral("/no/such/folder/frame1.csv"));
    EXPECT_EQ(title, QStringLiteral("Save as"));
}

} // namespace
} // namespace tavo::ui
