// The save dialog over a chooser: it shows the chooser's state and hands the user's actions
// to it.
#include "instrument/save_chooser.h"
#include "support/analyzer_fixture.h"
#include "ui/directory_list_view.h"
#include "ui/frmoutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tavo::test {
namespace {

class FrmoutputTest : public AnalyzerTest {
  protected:
    // A volume lister that reports only "/", so the drive list does not depend on the machine.
    SaveChooser::VolumeLister volumes = [] { return std::vector<std::string>{"/"}; };

    template <class W> static W* child(QWidget& dialog, const char* name) {
        W* w = dialog.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Presses the left button at (2, 2) inside the widget, where a real click into the box would
    // land.
    static void clickInto(QWidget* w) {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
};

// Frame 0 starts ticked and selected (white box); frame 1 is unticked and its box is grey (192,
// 192, 192).
TEST_F(FrmoutputTest, MirrorsTheChooserAtOpening) {
    a.outfile = {"/data/one.csv", "/data/two.csv"};
    SaveChooser chooser(a, volumes);
    ui::Frmoutput dialog(chooser);

    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ファイル名を付けて保存"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "Chfra0")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "Chfra1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "txtFileName0")->text(), "/data/one.csv");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtFileName1")->text(), "/data/two.csv");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtFileName0")->palette().color(QPalette::Base),
              QColor(255, 255, 255));
    EXPECT_EQ(child<QLineEdit>(dialog, "txtFileName1")->palette().color(QPalette::Base),
              QColor(192, 192, 192));
}

TEST_F(FrmoutputTest, TickTypeAndOkHandTheNamesToTheAnalyzer) {
    // outcancel is set first, so the test can see that OK clears it.
    a.outcancel = true;
    SaveChooser chooser(a, volumes);
    ui::Frmoutput dialog(chooser);

    child<QCheckBox>(dialog, "Chfra1")->click();
    auto* box = child<QLineEdit>(dialog, "txtFileName1");
    // The click selects frame 1 and turns its box white; insert then writes into each box at the
    // cursor.
    clickInto(box);
    box->insert("upper.csv");
    child<QLineEdit>(dialog, "txtFileName0")->insert("lower.csv");
    child<QPushButton>(dialog, "cmdOK")->click();

    EXPECT_EQ(chooser.selframe(), 1);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(a.outsel, (std::array<bool, 2>{true, true}));
    // Names go back by frame index: frame 0 gets "lower.csv" and frame 1 gets "upper.csv", and
    // both frames end up ticked.
    EXPECT_EQ(a.outfile, (std::array<std::string, 2>{"lower.csv", "upper.csv"}));
    EXPECT_FALSE(a.outcancel);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FrmoutputTest, OkWithoutANameStaysOpen) {
    a.outcancel = true;
    SaveChooser chooser(a, volumes);
    ui::Frmoutput dialog(chooser);
    // -1 matches neither Accepted nor Rejected, so a result that is still -1 shows OK closed
    // nothing.
    dialog.setResult(-1);

    child<QPushButton>(dialog, "cmdOK")->click();

    ASSERT_EQ(host.messages.size(), 1u);
    // Frame 0 is shown as Frame1 in the message, and the refused OK leaves outcancel set.
    EXPECT_EQ(host.messages[0].text, "[Frame1]にファイルが選択されていません");
    EXPECT_EQ(dialog.result(), -1);
    EXPECT_TRUE(a.outcancel);

    // Cancel rejects and closes the chooser; outcancel stays true.
    child<QPushButton>(dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(chooser.closed());
    EXPECT_TRUE(a.outcancel);
}

TEST_F(FrmoutputTest, TheFolderListShowsWhereItIsAndEnterOnlyOpensAFolder) {
    namespace fs = std::filesystem;
    const fs::path saved = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("tavo_frmoutput_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // The chooser starts at the working directory, so making the scratch folder current decides
    // which row is the current one.
    fs::current_path(dir);
    {
        a.outcancel = true;
        SaveChooser chooser(a, volumes);
        ui::Frmoutput dialog(chooser);
        dialog.show();
        auto* list = child<ui::DirectoryListView>(dialog, "dirFile");
        const auto here = static_cast<int>(chooser.dirIndex());
        // The rows are the ancestors and the folder itself (dirIndex + 1) plus the single
        // sub-folder "sub".
        ASSERT_EQ(list->count(), here + 2);
        EXPECT_EQ(list->item(0)->text().trimmed(), "/");
        EXPECT_EQ(list->item(here)->text().trimmed().toStdString(), dir.filename().string());
        EXPECT_EQ(list->currentRow(), here);
        EXPECT_TRUE(list->item(here)->font().bold());

        list->setFocus();
        list->setCurrentRow(here + 1);
        // The keypad Enter key (Key_Enter with KeypadModifier) opens the folder as Return does,
        // with no message and no closing.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::sendEvent(list, &enter);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_FALSE(chooser.closed());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(a.outcancel);
        EXPECT_EQ(chooser.dirPath(), (dir / "sub").string());
        // Opening a folder writes dirPath + "/" into box 0.
        EXPECT_EQ(chooser.txtFileName(0), chooser.dirPath() + "/");
        EXPECT_EQ(list->currentRow(), here + 1);
    }
    // Done after the block, so the dialog and chooser are destroyed before the working directory
    // is restored and the folder removed.
    fs::current_path(saved);
    fs::remove_all(dir);
}

} // namespace
} // namespace tavo::test
