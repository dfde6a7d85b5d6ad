// View ▸ Reference traces through the real menu: storing the active screen, renaming, exporting
// to a file and importing it back, showing, the one difference, deleting, and the refusals.
#include "instrument/analyzer.h"
#include "instrument/trace_actions.h"
#include "japanese_text.h"
#include "modal_script.h"
#include "support/keep_cwd.h"
#include "ui/english.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/traces_menu.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace tavo::ui {
namespace {

// Gives an empty array when the file cannot be opened, so the comparisons fail rather than read
// nothing silently.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built in this order: the working directory is kept before anything else, and a
// refers into the window's analyzer, so it must come after the window.
class TracesMenuTest : public ::testing::Test {
  protected:
    tavo::test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.0};
    Analyzer& a = window.form().analyzer();

    TracesMenuTest() {
        // English, so the titles and messages checked below are the English ones.
        window.setLanguage(Language::English);
        // ChA and ChB from the generators, the transfer function on the lower screen.
        window.form().act([this] {
            a.cmdgs_click(0);
            a.cmdgs_click(1);
            a.cmdgsh_click(1);
            a.timsmp_timer();
            a.cmdpause_click();
            // The transfer-function screen is the one stored, as the trace's XFER caption shows.
            a.cmdxfer_click();
        });
    }
    QAction* item(const QString& name) {
        auto* action = window.findChild<QAction*>(name);
        // EXPECT rather than ASSERT because this returns a value; the caller still receives null
        // when the action is missing.
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action;
    }
    QMenu* slotMenu(int slot) {
        // Object names number the slots from 1, while slot indexes here start at 0.
        return window.findChild<QMenu*>(QStringLiteral("mnuTrace%1").arg(slot + 1));
    }
    // Triggers an entry whose file dialog is answered with path.
    void withFile(const QString& entry, const QString& path) {
        // One handler, used for the first modal: it picks path and accepts; afterwards exactly one
        // modal must have been answered and extra() must be 0.
        test::ModalScript script({[&path](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        }});
        item(entry)->trigger();
        EXPECT_EQ(script.done(), 1u);
        EXPECT_EQ(script.extra(), 0);
    }
    // Triggers an entry and returns the text of the message box it shows.
    QString said(const std::function<void()>& act) {
        QString text;
        // The message box's text is copied before the box is closed; text stays empty if no box
        // appears, while done() must still be 1.
        test::ModalScript script({[&text](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->close();
        }});
        act();
        EXPECT_EQ(script.done(), 1u);
        return text;
    }
};

TEST_F(TracesMenuTest, StoreRenameExportImportShowDivideAndDelete) {
    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuTraces"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Reference &traces"));
    EXPECT_TRUE(window.viewMenu()->actions().contains(menu->menuAction()));
    // All four slot submenus are hidden while no trace is stored.
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(slotMenu(s)->menuAction()->isVisible());

    QAction* store = item(QStringLiteral("actionStoreTrace"));
    EXPECT_EQ(store->text(), QStringLiteral("&Store trace"));
    // Storing fills the first free slot, slot 0, with the default name "Trace 1" and the active
    // screen's caption.
    store->trigger();
    ASSERT_TRUE(a.references.used(0));
    EXPECT_EQ(a.references.trace(0).name, "Trace 1");
    EXPECT_EQ(a.references.trace(0).caption, "XFER");
    EXPECT_TRUE(slotMenu(0)->menuAction()->isVisible());
    EXPECT_EQ(slotMenu(0)->title(), QStringLiteral("Trace 1"));
    EXPECT_TRUE(item(QStringLiteral("actionTraceShown1"))->isChecked());

    {
        test::ModalScript rename({[](QWidget& modal) {
            auto* box = qobject_cast<QInputDialog*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->labelText(), QStringLiteral("Name of the trace:"));
            EXPECT_EQ(box->textValue(), QStringLiteral("Trace 1"));
            // An ampersand in the name checks how the menu title escapes it.
            box->setTextValue(QStringLiteral("Before & after"));
            box->accept();
        }});
        item(QStringLiteral("actionTraceRename1"))->trigger();
        EXPECT_EQ(rename.done(), 1u);
    }
    EXPECT_EQ(a.references.trace(0).name, "Before & after");
    // The title doubles the ampersand so Qt shows it literally instead of taking it as a mnemonic.
    EXPECT_EQ(slotMenu(0)->title(), QStringLiteral("Before && after"));

    const QString exported = dir.filePath(QStringLiteral("before.csv"));
    withFile(QStringLiteral("actionTraceExport1"), exported);
    const QByteArray bytes = bytesOf(exported);
    EXPECT_EQ(bytes.toStdString(), traceFileText(a.references.trace(0)));
    // The exported file is exactly traceFileText of the stored trace, with CRLF line endings
    // around an XFER_MAG line.
    EXPECT_TRUE(bytes.contains("\r\nXFER_MAG\r\n"));

    // Importing the same file fills the next free slot, slot 1, named after the file's base name
    // without its extension.
    withFile(QStringLiteral("actionImportTrace"), exported);
    ASSERT_TRUE(a.references.used(1));
    EXPECT_EQ(a.references.trace(1).name, "before");
    EXPECT_EQ(traceFileText(a.references.trace(1)), bytes.toStdString());
    EXPECT_EQ(slotMenu(1)->title(), QStringLiteral("before"));

    // One difference at a time.
    item(QStringLiteral("actionTraceDifference2"))->trigger();
    EXPECT_EQ(a.references.difference(), 1);
    // Choosing slot 0 replaces slot 1 as the difference, and only slot 0's item stays checked.
    item(QStringLiteral("actionTraceDifference1"))->trigger();
    EXPECT_EQ(a.references.difference(), 0);
    EXPECT_TRUE(item(QStringLiteral("actionTraceDifference1"))->isChecked());
    EXPECT_FALSE(item(QStringLiteral("actionTraceDifference2"))->isChecked());
    // Triggering the checked item again clears the difference, reported as -1.
    item(QStringLiteral("actionTraceDifference1"))->trigger();
    EXPECT_EQ(a.references.difference(), -1);

    // Hiding a trace leaves it stored; only shown() and the check mark change.
    item(QStringLiteral("actionTraceShown1"))->trigger();
    EXPECT_FALSE(a.references.shown(0));
    EXPECT_FALSE(item(QStringLiteral("actionTraceShown1"))->isChecked());

    // Deleting slot 1 hides its submenu and leaves slot 0 as it was.
    item(QStringLiteral("actionTraceDelete2"))->trigger();
    EXPECT_FALSE(a.references.used(1));
    EXPECT_FALSE(slotMenu(1)->menuAction()->isVisible());
    EXPECT_TRUE(slotMenu(0)->menuAction()->isVisible());
}

TEST_F(TracesMenuTest, RefusalsAreToldInTheWindowsLanguage) {
    // A time-domain screen is made active, so storing must be refused and slot 0 stays empty.
    window.form().act([this] { a.cmdtime_click(0); });
    EXPECT_EQ(said([this] { item(QStringLiteral("actionStoreTrace"))->trigger(); }),
              QStringLiteral(
                  "This screen cannot be stored as a trace (only frequency-domain screens can)"));
    EXPECT_FALSE(a.references.used(0));

    const QString time = dir.filePath(QStringLiteral("time.csv"));
    {
        QFile f(time);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file with a TIME column heading, so the import takes it as time-domain data.
        f.write("TAVO - Ver.1.3\xce\xb2\r\n//sampling[Hz]\r\n256\r\n//N[point]\r\n//1\r\n"
                "TIME ChA_REAL[V]\r\n0\r\n");
    }
    QString text;
    {
        // Handlers answer the modals in order: first the file dialog, then the refusal's message
        // box.
        test::ModalScript script({[&time](QWidget& modal) {
                                      auto* dialog = qobject_cast<QFileDialog*>(&modal);
                                      ASSERT_NE(dialog, nullptr);
                                      dialog->selectFile(time);
                                      static_cast<QDialog*>(dialog)->accept();
                                  },
                                  [&text](QWidget& modal) {
                                      auto* box = qobject_cast<QMessageBox*>(&modal);
                                      ASSERT_NE(box, nullptr);
                                      text = box->text();
                                      box->close();
                                  }});
        item(QStringLiteral("actionImportTrace"))->trigger();
        EXPECT_EQ(script.done(), 2u);
    }
    // The refusal names the file on its first line and the reason on the second.
    EXPECT_EQ(text, time + QStringLiteral("\nA time-domain file cannot become a trace"));
    EXPECT_FALSE(a.references.used(0));
}

// Each trace text, including messages carrying numbers, a file path and a numbered default name,
// must lose all Japanese when translated.
TEST(TracesMenuTexts, EveryTraceTextHasAnEnglishForm) {
    const EnglishText english;
    const std::string texts[] = {tracetext::kTitle,
                                 tracetext::kFull,
                                 tracetext::kNotSpectral,
                                 tracetext::kTimeFile,
                                 tracetext::kNyquistFile,
                                 tracetext::kNotAFrame,
                                 tracetext::kTooLarge,
                                 tracetext::kRenamePrompt,
                                 "/data/x.csv\n値の行が3行あります (101行のはずです)",
                                 "/data/x.csv\n12行目は数値ではありません",
                                 "トレース3"};
    for (const std::string& t : texts) {
        const QString shown = english.translate(QString::fromStdString(t));
        EXPECT_FALSE(tavo::test::hasJapanese(shown)) << t << " → " << shown.toStdString();
    }
    // The translation carries the path and both numbers, 3 and 101, into the English sentence.
    EXPECT_EQ(
        english.translate(QStringLiteral("/data/x.csv\n値の行が3行あります (101行のはずです)")),
        QStringLiteral("/data/x.csv\nThe file holds 3 value lines instead of 101"));
    // The default name keeps its %1 placeholder for the slot number.
    EXPECT_EQ(english.translate(QString::fromUtf8(tracetext::kDefaultName)),
              QStringLiteral("Trace %1"));
}

} // namespace
} // namespace tavo::ui
