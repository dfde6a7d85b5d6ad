/*
 * Drives the input file dialog ui::FrmFile over a real FileChooser in a scratch folder and checks
 * both sides: the widgets must show the chooser's lamps, slot names, volume, file list and folder
 * list, and clicks, typing and keys must change the chooser and, on OK, the analyzer's inslot and
 * infile. The fixture makes the scratch folder the working directory for each test and restores
 * the old one afterwards. Messages shown by the engine are read back from host.messages, so a
 * refused OK shows up as one stored message with the dialog still open.
 */
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "ui/directory_list_view.h"
#include "ui/frm_file.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tavo::test {
namespace {

class FrmFileTest : public AnalyzerTest {
  protected:
    // The working directory from before the test, taken when the fixture is built; TearDown
    // returns to it before deleting the folder.
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavo_frm_file_" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::create_directories(dir);
        // a.txt matches the text pattern and b.WAV matches the WAVE type, though its extension is
        // upper case.
        for (const char* name : {"a.txt", "b.WAV"}) std::ofstream(dir / name) << "1\n";
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(dir);
    }
    // EXPECT_NE does not stop the test, so a missing widget is reported by name and the caller
    // gets nullptr.
    template <class W> W* child(ui::FrmFile& dlg, const char* name) {
        W* w = dlg.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QColor back(QWidget* w) { return w->palette().color(QPalette::Window); }
    // Keys as the user types them, so that the box reports an edit.
    static void typeInto(QWidget* w, const QString& text) {
        for (const QChar ch : text) {
            // Key code 0 with only the text: the line edit inserts the character as if typed,
            // which a plain setText would not report as an edit.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
    }
};

TEST_F(FrmFileTest, MirrorsTheChooserAndForwardsClicks) {
    // Only slot 2 has a name, and that slot starts lit (green) while slot 0 stays grey.
    a.infile = {"", "", "kept.csv"};
    FileChooser chooser(a, {"/", dir.string()});
    chooser.load();
    chooser.setPattern(FileChooser::kTextPattern);
    ui::FrmFile dlg(chooser);
    EXPECT_EQ(dlg.windowTitle(), "ファイルの選択");
    EXPECT_EQ(back(child<QFrame>(dlg, "ledch2")), QColor(0, 255, 0));
    EXPECT_EQ(back(child<QFrame>(dlg, "ledch0")), QColor(128, 128, 128));
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFileName2")->text(), "kept.csv");
    // Index 1 is the scratch folder, the second entry of the volume list given to the chooser.
    EXPECT_EQ(child<QComboBox>(dlg, "drvFile")->currentIndex(), 1);
    auto* files = child<QListWidget>(dlg, "filFile");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), "a.txt");
    EXPECT_TRUE(child<QRadioButton>(dlg, "optascii")->isChecked());

    // The channel button moves the light: slot 0 turns green, slot 2 goes grey, and box 0 turns
    // white.
    child<QPushButton>(dlg, "cmdch0")->click();
    EXPECT_TRUE(chooser.lit(0));
    EXPECT_EQ(back(child<QFrame>(dlg, "ledch0")), QColor(0, 255, 0));
    EXPECT_EQ(back(child<QFrame>(dlg, "ledch2")), QColor(128, 128, 128));
    EXPECT_EQ(back(child<QLineEdit>(dlg, "txtFileName0")), QColor(255, 255, 255));

    child<QRadioButton>(dlg, "optwave")->click();
    EXPECT_FALSE(chooser.optascii);
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), "b.WAV");
    child<QRadioButton>(dlg, "optascii")->click();
    // The signal is sent directly instead of a mouse click, so no item geometry is needed; the
    // clicked file goes into the selected slot 0 as dirPath + "/a.txt".
    emit files->itemClicked(files->item(0));
    EXPECT_EQ(chooser.txtFileName[0].text, chooser.dirPath + "/a.txt");
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFileName0")->text().toStdString(),
              chooser.dirPath + "/a.txt");

    // A click into a box selects it.
    auto* box1 = child<QLineEdit>(dlg, "txtFileName1");
    // A press inside box 1 selects that slot (selslot 1, white box) but does not light it:
    // selection and light are kept apart.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), box1->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box1, &click);
    EXPECT_EQ(chooser.selslot, 1);
    EXPECT_EQ(back(box1), QColor(255, 255, 255));
    EXPECT_FALSE(chooser.lit(1));

    // Typing goes to the chooser; OK closes the dialog with the layout code.
    auto* box = child<QLineEdit>(dlg, "txtFileName0");
    // Box 0 is cleared and then typed into key by key, so only "typed.txt" reaches slot 0 of the
    // chooser.
    box->clear();
    typeInto(box, "typed.txt");
    EXPECT_EQ(chooser.txtFileName[0].text, "typed.txt");
    child<QPushButton>(dlg, "cmdOK")->click();
    EXPECT_TRUE(chooser.closed);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // OK hands the lit slot and its name to the analyzer: inslot 0, infile[0] "typed.txt".
    EXPECT_EQ(a.inslot, 0);
    EXPECT_EQ(a.infile[0], "typed.txt");
}

TEST_F(FrmFileTest, OkWithAnEmptySlotStaysOpenAndCancelCloses) {
    // With only "/" as volume and no names in any slot, OK is refused with one message naming
    // [ChA,ChB].
    FileChooser chooser(a, {"/"});
    chooser.load();
    ui::FrmFile dlg(chooser);
    dlg.show();
    child<QPushButton>(dlg, "cmdOK")->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "[ChA,ChB]にファイルが選択されていません");
    EXPECT_FALSE(chooser.closed);
    EXPECT_TRUE(dlg.isVisible());
    // Escape rejects the dialog, marks the chooser closed and leaves inslot at -1.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &esc);
    EXPECT_TRUE(chooser.closed);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(a.inslot, -1);
}

TEST_F(FrmFileTest, TheFolderListShowsWhereItIsAndEnterOnlyOpensAFolder) {
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_directories(dir / "Another");
    FileChooser chooser(a, {"/"});
    chooser.load();
    chooser.setPattern(FileChooser::kTextPattern);
    ui::FrmFile dlg(chooser);
    dlg.show();
    auto* list = child<ui::DirectoryListView>(dlg, "dirFile");

    // The parents from the root down, the folder itself highlighted, then its sub-folders.
    std::vector<std::string> parts;
    // The path's parts from the root down; for a folder such as /tmp/tavo_frm_file_123 they are
    // "/", "tmp" and "tavo_frm_file_123", so here = 2.
    for (const auto& part : dir) parts.push_back(part.generic_string());
    const int here = static_cast<int>(parts.size()) - 1;
    // One row for each part including the folder itself (here + 1) and one for each of the two
    // sub-folders; in the example that is 5 rows, here + 3.
    ASSERT_EQ(list->count(), here + 3);
    for (int row = 0; row <= here; ++row)
        EXPECT_EQ(list->item(row)->text().trimmed().toStdString(),
                  parts[static_cast<std::size_t>(row)]);
    EXPECT_EQ(list->currentRow(), here);
    EXPECT_TRUE(list->item(here)->isSelected());
    EXPECT_TRUE(list->item(here)->font().bold());
    EXPECT_FALSE(list->item(here + 1)->font().bold());
    EXPECT_EQ(list->item(here + 1)->text().trimmed(), "Another");
    EXPECT_EQ(list->item(here + 2)->text().trimmed(), "sub");
    // Each line is indented one step deeper than its parent.
    const auto indent = [list](int row) {
        const QString t = list->item(row)->text();
        return t.size() - t.trimmed().size();
    };
    for (int row = 1; row <= here; ++row) EXPECT_GT(indent(row), indent(row - 1));
    EXPECT_GT(indent(here + 1), indent(here));
    // Sub-folders are siblings, so they share one indent, one step deeper than the current folder.
    EXPECT_EQ(indent(here + 2), indent(here + 1));

    // Enter on a sub-folder opens it, and nothing else: OK is not pressed.
    list->setFocus();
    // Row here + 2 is "sub", the second sub-folder after "Another".
    list->setCurrentRow(here + 2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(chooser.closed);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(chooser.dirPath, (dir / "sub").string());
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFileName2")->text().toStdString(), chooser.dirPath + "/");
    // After opening "sub" the rows are its ancestors and itself (here + 2); it has no sub-folders,
    // and the current row is here + 1.
    EXPECT_EQ(list->count(), here + 2);
    EXPECT_EQ(list->currentRow(), here + 1);

    // A double-click on a parent opens it as well.
    const QRect parent = list->visualItemRect(list->item(here));
    // Row here is now the parent of "sub"; a double-click on its centre goes back to the scratch
    // folder without accepting the dialog.
    QMouseEvent twice(QEvent::MouseButtonDblClick, parent.center(),
                      list->viewport()->mapToGlobal(parent.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &twice);
    EXPECT_EQ(chooser.dirPath, dir.string());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.inslot, -1);
}

} // namespace
} // namespace tavo::test
