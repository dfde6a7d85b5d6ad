// The save dialog's logic: its start state, the name boxes and lists, and the OK checks.
#include "files/name_pattern.h"
#include "files/volumes.h"
#include "instrument/save_chooser.h"
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// Keeps the process's current directory as it was found.
class CurrentDirectoryGuard {
  public:
    // Saves the directory current at construction and restores it in the destructor, so a test
    // whose OK click moves the process into another folder does not change the directory for later
    // tests. Copying is deleted, so one guard does the restore exactly once.
    CurrentDirectoryGuard() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirectoryGuard() { std::filesystem::current_path(saved_); }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

  private:
    std::filesystem::path saved_;
};

// Members initialise in declaration order: folder exists before root reads its path, and cwd saves
// the starting directory before any test body runs. On teardown the order reverses, so cwd
// restores the directory before folder is destroyed.
class SaveChooserTest : public AnalyzerTest {
  protected:
    TempDir folder;
    CurrentDirectoryGuard cwd;
    std::string root = folder.path().string();
    // The drives offered: the root and the test folder, plus one that is gone.
    SaveChooser::VolumeLister volumes = [this] {
        // Three volumes are offered: "/", the temp folder, and root + "/gone". The last is never
        // created, so switching to it fails, which the retry/cancel test relies on.
        return std::vector<std::string>{"/", root, root + "/gone"};
    };
};

// Construction overwrites a.outsel with {true, false} whatever it held before (here {false,
// true}). It copies a.outfile into the two name boxes, selects box 0 (white, the other silver) and
// lists the current directory.
TEST_F(SaveChooserTest, OpensWithFrame1TickedAndTheLastNames) {
    a.outfile = {"/x/one.csv", "two.csv"};
    a.outsel = {false, true};
    SaveChooser chooser(a, volumes);

    EXPECT_TRUE(chooser.chfra(0));
    EXPECT_FALSE(chooser.chfra(1));
    EXPECT_EQ(a.outsel, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(chooser.txtFileName(0), "/x/one.csv");
    EXPECT_EQ(chooser.txtFileName(1), "two.csv");
    EXPECT_EQ(chooser.selframe(), 0);
    EXPECT_EQ(chooser.boxColour(0), kWhite);
    EXPECT_EQ(chooser.boxColour(1), colours::silver);
    EXPECT_EQ(chooser.dirPath(), std::filesystem::current_path().generic_string());
    EXPECT_FALSE(chooser.closed());
}

// chfra_click writes each tick into a.outsel as well as into the chooser's own state, so the two
// always agree.
TEST_F(SaveChooserTest, CheckBoxesSetOutsel) {
    SaveChooser chooser(a, volumes);
    chooser.chfra_click(1, true);
    chooser.chfra_click(0, false);
    EXPECT_EQ(a.outsel, (std::array<bool, 2>{false, true}));
    EXPECT_FALSE(chooser.chfra(0));
    EXPECT_TRUE(chooser.chfra(1));
}

TEST_F(SaveChooserTest, ListsWriteIntoTheSelectedBox) {
    // The data folder holds an upper-case CSV name, a name without an extension, a dot file and a
    // subfolder, so the file list's filtering and ordering can be checked.
    std::filesystem::create_directory(folder.path() / "data");
    writeAll(folder.file("data/Run1.CSV"), "");
    writeAll(folder.file("data/notes"), "");
    writeAll(folder.file("data/.hidden"), "");
    std::filesystem::create_directory(folder.path() / "data/sub");
    SaveChooser chooser(a, volumes);

    // Clicking a name box selects it, and the white and silver colours swap; lists and folder
    // changes then write into the white box.
    chooser.txtFileName_click(1);
    EXPECT_EQ(chooser.selframe(), 1);
    EXPECT_EQ(chooser.boxColour(0), colours::silver);
    EXPECT_EQ(chooser.boxColour(1), kWhite);

    // A folder change writes the folder with a trailing "/" into the selected box (box 1 here). It
    // takes as the drive the deepest offered volume containing it: the temp root rather than "/".
    chooser.dirFile_change(root + "/data");
    EXPECT_EQ(chooser.txtFileName(1), root + "/data/");
    EXPECT_EQ(chooser.drive(), root);
    // The dot file and the subfolder are left out, and names are ordered without regard to letter
    // case, so "notes" comes before "Run1.CSV".
    EXPECT_EQ(chooser.files(), (std::vector<std::string>{"notes", "Run1.CSV"}));
    ASSERT_FALSE(chooser.dirEntries().empty());
    // The folder entries begin with "/" and end with the listed folder's subfolder, so the
    // ancestors come first.
    EXPECT_EQ(chooser.dirEntries().front().path, "/");
    EXPECT_EQ(chooser.dirEntries().back().path, root + "/data/sub");

    // A file click appends the name to the folder text in the selected box only. Box 0 keeps the
    // empty name it started with.
    chooser.filFile_click("Run1.CSV");
    EXPECT_EQ(chooser.txtFileName(1), root + "/data/Run1.CSV");
    EXPECT_EQ(chooser.txtFileName(0), "");

    // setPattern filters the list again; "*.csv" keeps "Run1.CSV" because matching ignores letter
    // case.
    chooser.setPattern("*.csv");
    EXPECT_EQ(chooser.files(), std::vector<std::string>{"Run1.CSV"});
}

TEST_F(SaveChooserTest, AnUnreachableDriveAsksRetryOrCancelAndCancelGoesBack) {
    SaveChooser chooser(a, volumes);
    chooser.dirFile_change(root);
    // Answers are used in order: the first error message is answered Retry, so it appears again,
    // and the second is answered Cancel.
    host.answers = {MessageAnswer::Retry, MessageAnswer::Cancel};

    // Cancel puts the drive and folder back to root, where they were before the failed switch.
    chooser.drvFile_change(root + "/gone");

    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text,
              root + "/goneにアクセスできません\nデバイスの準備が出来ていません");
    EXPECT_EQ(host.messages[0].title, "ファイル名を付けて保存");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(chooser.drive(), root);
    EXPECT_EQ(chooser.dirPath(), root);

    // A reachable drive moves the listing to that drive's root and writes it into the selected
    // box, box 0.
    chooser.drvFile_change("/");
    EXPECT_EQ(chooser.dirPath(), "/");
    EXPECT_EQ(chooser.drive(), "/");
    EXPECT_EQ(chooser.txtFileName(0), "/");
}

// One row of the OK rules: the ticks for both frames, the names typed into both boxes, and the
// warning expected.
struct OkCase {
    const char* name;
    bool tick1, tick2;
    const char* name1;
    const char* name2;
    const char* message; // empty: the dialog closes
};

class SaveChooserOk : public SaveChooserTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(SaveChooserOk, ChecksEveryTickedFrameForAFileName) {
    const OkCase& c = GetParam();
    // outcancel starts true so the test can show that only a successful close clears it.
    a.outcancel = true;
    SaveChooser chooser(a, volumes);
    chooser.chfra_click(0, c.tick1);
    chooser.chfra_click(1, c.tick2);
    chooser.txtFileName_change(0, c.name1);
    chooser.txtFileName_change(1, c.name2);

    // cmdOK_click returns whether the dialog closed, which must agree with closed().
    const bool closes = chooser.cmdOK_click();

    // The names are kept whether the dialog closes or not.
    EXPECT_EQ(a.outfile, (std::array<std::string, 2>{c.name1, c.name2}));
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(closes);
        EXPECT_TRUE(chooser.closed());
        EXPECT_FALSE(a.outcancel);
        EXPECT_TRUE(host.messages.empty());
    } else {
        EXPECT_FALSE(closes);
        EXPECT_FALSE(chooser.closed());
        EXPECT_TRUE(a.outcancel);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].title, "ファイル名を付けて保存");
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
    }
}

// A name ending in "/" counts as a folder and fails like an empty name. The name of an unticked
// frame is never checked, Frame1 is reported before Frame2, and with nothing ticked OK closes at
// once.
INSTANTIATE_TEST_SUITE_P(
    Rules, SaveChooserOk,
    ::testing::Values(
        OkCase{"Frame1Named", true, false, "a.csv", "", ""},
        OkCase{"Frame1Empty", true, false, "", "b.csv", "[Frame1]にファイルが選択されていません"},
        OkCase{"Frame1Folder", true, false, "/tmp/", "", "[Frame1]にファイルが選択されていません"},
        OkCase{"Frame2Empty", true, true, "a.csv", "", "[Frame2]にファイルが選択されていません"},
        OkCase{"Frame2Folder", false, true, "", "/tmp/", "[Frame2]にファイルが選択されていません"},
        OkCase{"BothEmptyNamesFrame1First", true, true, "", "",
               "[Frame1]にファイルが選択されていません"},
        OkCase{"Frame2Named", false, true, "", "b.csv", ""},
        OkCase{"NothingTicked", false, false, "", "", ""},
        OkCase{"UntickedFolderIsNotChecked", true, false, "a.csv", "/tmp/", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With a bare file name and root listed, OK makes root the process's current directory. The
// comparison uses canonical because current_path returns the resolved folder.
TEST_F(SaveChooserTest, OkMakesTheListedFolderTheCurrentDirectory) {
    SaveChooser chooser(a, volumes);
    chooser.dirFile_change(root);
    chooser.txtFileName_change(0, "bare.csv");
    ASSERT_TRUE(chooser.cmdOK_click());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.path()));
}

// Cancel closes the dialog but leaves outcancel and a.outfile as they were; the typed name is
// dropped.
TEST_F(SaveChooserTest, CancelClosesAndLeavesTheBookkeeping) {
    a.outcancel = true;
    a.outfile = {"keep.csv", ""};
    SaveChooser chooser(a, volumes);
    chooser.txtFileName_change(0, "typed.csv");
    chooser.cmdCancel_click();
    EXPECT_TRUE(chooser.closed());
    EXPECT_TRUE(a.outcancel);
    EXPECT_EQ(a.outfile[0], "keep.csv");
}

// Patterns are split at ";" and compared without letter case. "?" matches exactly one character,
// "*.*" also matches a name with no dot, "*.wav" does not match ".wave", and an empty pattern
// matches nothing.
TEST(SaveChooserPattern, MatchesWithoutLetterCase) {
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    };
    for (const Case& c : {Case{"data.csv", "*.*", true}, Case{"README", "*.*", true},
                          Case{"DATA.CSV", "*.csv", true}, Case{"data.csv", "*.TXT;*.Csv", true},
                          Case{"data.csv", "*.txt;*.prn", false}, Case{"a1.dat", "a?.dat", true},
                          Case{"a12.dat", "a?.dat", false}, Case{"x.wav", "*.wav", true},
                          Case{"x.wave", "*.wav", false}, Case{"anything", "", false}}) {
        EXPECT_EQ(matchesPattern(c.name, c.patterns), c.match) << c.name << " ~ " << c.patterns;
    }
}

// volumeOf returns the index of the deepest volume that contains the path by whole path
// components. So "/homework" falls to "/" and not "/home", and "/home/user/usb/x" goes to
// "/home/user/usb".
TEST(SaveChooserVolumes, AFolderBelongsToTheDeepestMountPoint) {
    const std::vector<std::string> volumes{"/", "/home", "/home/user/usb", "/media"};
    struct Case {
        const char* path;
        const char* volume;
    };
    for (const Case& c : {Case{"/", "/"}, Case{"/etc", "/"}, Case{"/home", "/home"},
                          Case{"/home/user", "/home"}, Case{"/home/user/usb/x", "/home/user/usb"},
                          Case{"/homework", "/"}, Case{"/media", "/media"}}) {
        EXPECT_EQ(volumes[volumeOf(volumes, c.path)], c.volume) << c.path;
    }
}

// mountedVolumes reads the running system: the list is never empty, begins with "/" and leaves out
// "/proc".
TEST(SaveChooserVolumes, MountedVolumesStartAtTheRoot) {
    const auto volumes = mountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), "/");
    EXPECT_EQ(std::count(volumes.begin(), volumes.end(), "/proc"), 0);
}

} // namespace
} // namespace tavo::test
