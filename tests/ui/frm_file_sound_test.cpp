// The input file dialog's third file type, "other sound files", with the real widgets.
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"
#include "ui/frm_file.h"

#include <QListWidget>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tavo::test {
namespace {

// Gives each test a scratch folder holding one file of each kind and makes it the working
// directory.
class FrmFileSound : public AnalyzerTest {
  protected:
    // Holds the working directory from before the test; TearDown returns to cwd.saved.
    KeepCwd cwd;
    // The process id in the name keeps runs going at the same time from sharing one folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tavo_frm_file_sound_" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::create_directories(dir);
        // One text, one WAVE and two other sound files; d.AIFF has an upper-case extension, and
        // only the names matter, so each file just holds "1\n".
        for (const char* name : {"a.txt", "b.wav", "c.flac", "d.AIFF"})
            std::ofstream(dir / name) << "1\n";
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The working directory is restored before the folder is deleted, so the process is never
        // left inside a removed folder.
        std::filesystem::current_path(cwd.saved);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(FrmFileSound, ThirdTypeListsTheOtherSoundFilesBesideAsciiAndWave) {
    // The volume list is "/" and the scratch folder; the chooser starts on the text pattern, so
    // only the ASCII type is checked at first.
    FileChooser chooser(a, {"/", dir.string()});
    chooser.load();
    chooser.setPattern(FileChooser::kTextPattern);
    ui::FrmFile dlg(chooser);
    auto* sound = dlg.findChild<QRadioButton*>("optsound");
    auto* wave = dlg.findChild<QRadioButton*>("optwave");
    auto* ascii = dlg.findChild<QRadioButton*>("optascii");
    auto* files = dlg.findChild<QListWidget*>("filFile");
    ASSERT_TRUE(sound && wave && ascii && files);
    EXPECT_EQ(sound->text().toStdString(), FileChooser::kSoundCaption);
    EXPECT_FALSE(sound->isChecked());

    // Picking the third type clears optascii and sets optsound; the list then shows c.flac and
    // d.AIFF but neither a.txt nor b.wav, and the upper-case AIFF extension is matched too.
    sound->click();
    EXPECT_TRUE(chooser.optsound);
    EXPECT_FALSE(chooser.optascii);
    EXPECT_TRUE(sound->isChecked());
    EXPECT_FALSE(wave->isChecked());
    EXPECT_FALSE(ascii->isChecked());
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "c.flac");
    EXPECT_EQ(files->item(1)->text(), "d.AIFF");

    // Going to WAVE clears optsound and lists b.wav only.
    wave->click();
    EXPECT_FALSE(chooser.optsound);
    EXPECT_FALSE(sound->isChecked());
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), "b.wav");

    // Its place: under the file list, above the given two types, inside the dialog.
    EXPECT_GE(sound->geometry().top(), files->geometry().bottom());
    EXPECT_LE(sound->geometry().bottom(), ascii->geometry().top());
    EXPECT_TRUE(dlg.rect().contains(sound->geometry()));

    // setTypeCaptions replaces the captions shown on the type buttons, here those of the text and
    // the third type.
    dlg.setTypeCaptions("Text", "Other sound files");
    EXPECT_EQ(sound->text(), "Other sound files");
}

} // namespace
} // namespace tavo::test
