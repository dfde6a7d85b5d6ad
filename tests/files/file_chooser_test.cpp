/*
 * Drives the input file dialog through the ChooserTest fixture with the same clicks and typed text
 * a user would give, then checks what it leaves in the analyzer and what it shows. Channel button
 * clicks set the lamps and the selected box; OK turns the three boxes and the wave or text option
 * into a layout code in a.inslot, or shows a warning; Cancel keeps what the last OK chose. Further
 * tests walk folders and drives, and check the free helpers for base names, name patterns and
 * mount lists.
 */
#include "chooser_fixture.h"
#include "file_fixtures.h"
#include "files/name_pattern.h"
#include "files/volumes.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>

namespace tavo::test {
namespace {

constexpr Rgb kWhite{255, 255, 255};

class Chooser : public ChooserTest {
  protected:
    // Lamp states of slots 0, 1 and 2 as a string of '1' and '0', so a case can compare them in
    // one line.
    std::string lamps() const {
        std::string s;
        for (int i = 0; i < 3; ++i) s += c.lit(i) ? '1' : '0';
        return s;
    }
};

TEST_F(Chooser, LampRules) {
    struct Case {
        std::vector<int> clicks;
        const char* lamps; // slots 0, 1, 2
        int selslot;
    };
    // Traced through {0, 1, 0}: 0 lights slot 0 and puts out slot 2 ("100"), 1 lights slot 1 as
    // well ("110"), and 0 again puts out slot 0, leaving "010" while box 1 stays selected.
    const Case cases[] = {
        {{}, "001", 2},        {{2}, "000", 2}, // a lit lamp goes off; the box stays selected
        {{0}, "100", 0},                        // a single slot turns "ChA, ChB" off
        {{0, 1}, "110", 1},                     // ChA and ChB together
        {{0, 1, 2}, "001", 2},                  // "ChA, ChB" turns both off
        {{1, 1}, "000", 1},    {{0, 1, 0}, "010", 1},
    };
    for (const Case& k : cases) {
        // load() starts each case again from slot 2 lit and box 2 selected, the state the empty
        // click list expects.
        c.load();
        for (const int i : k.clicks) c.cmdch_click(i);
        EXPECT_EQ(lamps(), k.lamps);
        EXPECT_EQ(c.selslot, k.selslot);
        // Exactly one box is white, the selected one; the other two are silver.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.txtFileName[static_cast<std::size_t>(i)].back,
                      i == k.selslot ? kWhite : colours::silver);
    }
    // A click into a box selects it without lighting its lamp.
    c.load();
    c.txtFileName_click(1);
    EXPECT_EQ(lamps(), "001");
    EXPECT_EQ(c.selslot, 1);
    EXPECT_EQ(c.txtFileName[1].back, kWhite);
    EXPECT_EQ(c.txtFileName[2].back, colours::silver);
}

TEST_F(Chooser, OkRules) {
    // 512 zero bytes of 16-bit mono make 256 points; the stereo file below has 1024 bytes over two
    // channels, also 256 frames.
    const std::string wav = dir.write("m.wav", makeWave([] {
                                          WaveSpec w;
                                          w.data.assign(512, 0);
                                          return w;
                                      }()));
    const std::string stereo = dir.write("s.wav", makeWave([] {
                                             WaveSpec w;
                                             w.chans = 2;
                                             w.data.assign(1024, 0);
                                             return w;
                                         }()));
    struct Case {
        std::vector<int> clicks;
        std::array<std::string, 3> boxes;
        bool wave;
        int inslot;
        const char* message; // empty: closes without a message
    };
    const std::string d = dir.path().string() + "/";
    // The expected codes: the pair slot alone gives 5 for text and 15 for wave, ChA 0 or 10, ChB 1
    // or 11, ChA with ChB 2 or 12. The tens digit marks wave, the last digit is the layout that
    // chooseFiles reads. With every lamp out, OK closes and chooses nothing (-1); a box holding
    // only a folder path ending in "/", or an empty box under a lit lamp, draws a warning, and a
    // stereo file in a single channel draws the stereo warning.
    const Case cases[] = {
        {{}, {"", "", ""}, false, -1, "[ChA,ChB]にファイルが選択されていません"},
        {{}, {"", "", d}, false, -1, "[ChA,ChB]にファイルが選択されていません"},
        {{}, {"", "", "ab.csv"}, false, 5, ""},
        {{}, {"", "", stereo}, true, 15, ""},
        {{}, {"", "", wav}, true, 15, ""},
        {{2}, {"a", "b", "c"}, false, -1, ""},
        {{0}, {"a.txt", "", ""}, false, 0, ""},
        {{0}, {d, "", ""}, false, -1, "[ChA]にファイルが選択されていません"},
        {{1}, {"", d + "b.txt", ""}, false, 1, ""},
        {{1}, {"", "", "x"}, false, -1, "[ChB]にファイルが選択されていません"},
        {{0, 1}, {"a", "b", ""}, false, 2, ""},
        {{0, 1}, {"", "", ""}, false, -1, "[ChA]にファイルが選択されていません"},
        {{0, 1}, {"a", "", ""}, false, -1, "[ChB]にファイルが選択されていません"},
        {{0, 1}, {wav, wav, ""}, true, 12, ""},
        {{0}, {wav, "", ""}, true, 10, ""},
        {{1}, {"", wav, ""}, true, 11, ""},
        {{0},
         {stereo, "", ""},
         true,
         -1,
         "\nこのWAVEファイルはステレオです\n[ChA, ChB]に読み込んで下さい"},
        {{0, 1},
         {wav, stereo, ""},
         true,
         -1,
         "\nこのWAVEファイルはステレオです\n[ChA, ChB]に読み込んで下さい"},
    };
    for (const Case& k : cases) {
        host.messages.clear();
        // Reset so that a case which chooses nothing reads -1 and not the previous case's code.
        a.inslot = -1;
        c.load();
        for (const int i : k.clicks) c.cmdch_click(i);
        for (int i = 0; i < 3; ++i) c.txtFileName_change(i, k.boxes[static_cast<std::size_t>(i)]);
        if (k.wave) c.optwave_click();
        c.cmdOK_click();
        EXPECT_EQ(a.inslot, k.inslot) << k.boxes[0] << "|" << k.boxes[1] << "|" << k.boxes[2];
        EXPECT_EQ(c.closed, std::string(k.message).empty());
        // The boxes are copied into a.infile whether OK succeeds or warns.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(a.infile[i], k.boxes[i]);
        if (std::string(k.message).empty()) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            // The check names the file first.
            EXPECT_NE(host.messages[0].text.find(k.message), std::string::npos)
                << host.messages[0].text;
            EXPECT_EQ(host.messages[0].title, "ファイルの選択");
            EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
        }
    }
}

// A successful OK with the pair slot gives code 5; load shows the kept path again, and Cancel
// after an edit leaves the code, the full name and the bare name as the last OK set them.
TEST_F(Chooser, CancelKeepsTheLastOk) {
    c.txtFileName_change(2, "/x/kept.csv");
    c.cmdOK_click();
    ASSERT_EQ(a.inslot, 5);
    a.inslot = -1;
    c.load();
    EXPECT_EQ(c.txtFileName[2].text, "/x/kept.csv");
    c.txtFileName_change(2, "/x/other.csv");
    c.cmdCancel_click();
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(a.inslot, -1);
    EXPECT_EQ(a.infile[2], "/x/kept.csv");
    EXPECT_EQ(a.inbase[2], "kept.csv");
}

// Extensions match regardless of letter case, and the list sorts upper case first: "B.CSV" before
// "a.txt". The .doc file and the .wav files are left out under the text pattern.
TEST_F(Chooser, ListsWriteIntoTheSelectedBoxAndPatternsIgnoreCase) {
    for (const char* name : {"a.txt", "B.CSV", "c.wav", "D.WAV", "e.doc", "f.Dat"})
        dir.write(name, "1");
    std::filesystem::create_directories(dir.path() / "sub");
    dir.write("sub/g.asc", "1");
    c.load();
    c.setPattern(FileChooser::kTextPattern);
    EXPECT_EQ(c.dirPath, std::filesystem::current_path().string());
    EXPECT_EQ(c.drive, 1); // the temporary directory is the second volume given
    EXPECT_EQ(c.files, (std::vector<std::string>{"B.CSV", "a.txt", "f.Dat"}));
    // The list is in the current folder, below its parents, above its one sub-folder.
    ASSERT_EQ(c.dirEntries.size(), c.dirIndex + 2);
    EXPECT_EQ(c.dirEntries[c.dirIndex].path, c.dirPath);
    EXPECT_EQ(c.dirEntries.back(),
              (DirEntry{c.dirPath + "/sub", "sub", static_cast<int>(c.dirIndex) + 1}));
    c.optwave_click();
    EXPECT_EQ(c.files, (std::vector<std::string>{"D.WAV", "c.wav"}));

    c.cmdch_click(0);
    // Clicking a listed name writes the shown folder, a "/" and that name into the selected box,
    // box 0 here.
    c.filFile_click(0);
    EXPECT_EQ(c.txtFileName[0].text, c.dirPath + "/D.WAV");
    const int sub = static_cast<int>(c.dirIndex) + 1;
    // Opening a folder moves dirPath and dirIndex to it and leaves the selected box holding the
    // new folder with a trailing "/".
    c.dirFile_open(sub);
    EXPECT_EQ(c.dirPath, (dir.path() / "sub").string());
    EXPECT_EQ(c.dirIndex, static_cast<std::size_t>(sub));
    EXPECT_EQ(c.txtFileName[0].text, c.dirPath + "/");
    c.optascii_click();
    EXPECT_EQ(c.files, (std::vector<std::string>{"g.asc"}));
    c.dirFile_open(sub - 1); // the parent, one line up
    EXPECT_EQ(c.dirPath, dir.path().string());

    // A bare name refers to the directory shown when OK was pressed.
    c.dirFile_open(sub);
    c.txtFileName_change(0, "g.asc");
    // OK makes the shown folder the working directory, so the bare "g.asc" is stored as typed and
    // still finds the file there.
    c.cmdOK_click();
    EXPECT_EQ(a.infile[0], "g.asc");
    EXPECT_EQ(std::filesystem::current_path(), dir.path() / "sub");
}

// A volume that cannot be read: Retry shows the error again and Cancel ends the attempt, two
// messages in all; drive and folder stay as they were.
TEST_F(Chooser, UnreadableDriveAsksRetryOrCancel) {
    FileChooser d{a, {"/", "/no/such/volume"}};
    d.load();
    const std::string shown = d.dirPath;
    host.answers = {MessageAnswer::Retry, MessageAnswer::Cancel};
    d.drvFile_change(1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text,
              "/no/such/volumeにアクセスできません\nデバイスの準備が出来ていません");
    EXPECT_EQ(host.messages[0].title, "ファイルの選択");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(d.drive, 0);
    EXPECT_EQ(d.dirPath, shown);

    host.messages.clear();
    // Switching to volume 0 works without a message and shows "/" in both the folder and box 2.
    d.drvFile_change(0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(d.dirPath, "/");
    EXPECT_EQ(d.txtFileName[2].text, "/");
}

// baseName keeps what follows the last "/", giving empty text for a path that ends in "/" and for
// empty input.
TEST(FileNames, BaseNamesPatternsAndVolumes) {
    const std::pair<const char*, const char*> bases[] = {
        {"/home/u/a.txt", "a.txt"}, {"a.txt", "a.txt"}, {"/home/u/", ""}, {"", ""}};
    for (const auto& [text, base] : bases) EXPECT_EQ(baseName(text), base);

    struct Match {
        const char* name;
        const char* patterns;
        bool match;
    };
    // Patterns are split at ";" with spaces allowed after it, letter case is ignored, the whole
    // name must match ("a.txt.bak" fails "*.txt"), "?" takes exactly one character, and an empty
    // pattern list matches nothing.
    const Match matches[] = {
        {"DATA.WAV", "*.wav", true},
        {"a.txt", "*.txt;*.prn", true},
        {"a.prn", "*.txt; *.prn", true},
        {"a.txt.bak", "*.txt", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"x.wav", "", false},
        {"aaa.b", "*a*.b", true},
    };
    for (const Match& m : matches)
        EXPECT_EQ(matchesPattern(m.name, m.patterns), m.match) << m.name << " " << m.patterns;

    // Pseudo file systems (sysfs, proc, devpts) and the malformed last line are dropped; the
    // escape \040 in a mount point becomes a space. Empty input still yields "/".
    const std::string mounts = "sysfs /sys sysfs rw 0 0\n"
                               "proc /proc proc rw 0 0\n"
                               "/dev/sda1 / ext4 rw 0 0\n"
                               "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
                               "tmpfs /tmp tmpfs rw 0 0\n"
                               "devpts /dev/pts devpts rw 0 0\n"
                               "garbage\n";
    const auto volumes = parseMounts(mounts);
    EXPECT_EQ(volumes, (std::vector<std::string>{"/", "/media/My Disk", "/tmp"}));
    // Only a whole path component counts as inside a volume: "/media/My Diskette" does not belong
    // to "/media/My Disk", so it falls back to index 0, "/".
    EXPECT_EQ(volumeOf(volumes, "/media/My Disk/x"), 1u);
    EXPECT_EQ(volumeOf(volumes, "/media/My Diskette"), 0u);
    EXPECT_EQ(volumeOf(volumes, "/tmp"), 2u);
    EXPECT_EQ(parseMounts(""), (std::vector<std::string>{"/"}));
}

} // namespace
} // namespace tavo::test
