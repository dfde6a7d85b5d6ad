// Recordings the readers refuse end with exit code 3 and the readers' message on the
// standard error, as one line that names the program and the file, in English outside a
// Japanese locale; output that cannot be written ends with exit code 4.
#include "cli_fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo::test {
namespace {

// Each test gets a fresh temporary directory, which also holds analyze's stdout and stderr
// captures.
class BadInput : public ::testing::Test {
  protected:
    TempDir dir;
    // Runs SPEC on the recording(s) and expects exit code 3 with exactly the line
    // "tavo-analyze: path: text" on stderr.
    void expectRefused(const std::string& inputs, const std::string& path, const std::string& text,
                       const std::string& more = "") {
        // more is appended as it stands, so it must begin with a space, as in " --n 1024".
        const ProgramRun r = analyze(dir, inputs + " --mode SPEC" + more);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_EQ(r.out, "");
        // The whole standard error must be exactly this one line, with no usage text or second
        // line.
        EXPECT_EQ(r.err, "tavo-analyze: " + path + ": " + text + "\n");
    }
};

TEST_F(BadInput, MissingFile) {
    const std::string path = dir.file("nothing.wav");
    expectRefused(quoted(path), path, "Error 53 (file not found)");
}

TEST_F(BadInput, NotAWaveFile) {
    // A RIFF/WAVE tag followed by junk where the chunks should be; only 24 bytes in all.
    const std::string path = dir.write("noise.wav", std::string("RIFF1234WAVEjunkjunkjunk"));
    expectRefused(quoted(path), path, "This WAVE file is not valid");
}

TEST_F(BadInput, ShorterThanAFrame) {
    const std::string path = stereoWave(dir, "short.wav", 1000);
    // With --n 1024, a recording of 1000 points cannot fill a single frame.
    expectRefused(quoted(path), path, "Data < 1024 (fewer than 1024 points)", " --n 1024");
}

TEST_F(BadInput, StereoFileForOneChannel) {
    const std::string a = stereoWave(dir, "a.wav", 2000);
    const std::string b = stereoWave(dir, "b.wav", 2000);
    // Two stereo files are refused, and the message names the first of them.
    expectRefused(quoted(a) + " " + quoted(b), a,
                  "This WAVE file is stereo: give it as the only INPUT to feed ChA and ChB");
}

TEST_F(BadInput, TextWithoutUsableFrequency) {
    const std::string zero = dir.write("zero.txt", textData(0, ramp(300)));
    expectRefused(quoted(zero), zero, "The sampling rate is not valid (0 Hz)");
    const std::string empty = dir.write("empty.txt", "// only a note\r\n");
    // A file holding only a comment has no points, and it is measured against the 256-point
    // minimum of the default frame.
    expectRefused(quoted(empty), empty, "Data < 256 (fewer than 256 points)");
}

TEST_F(BadInput, NumberTooLargeNamesItsLine) {
    std::string text = textData(1000, ramp(300));
    text += "1e999\r\n";
    const std::string path = dir.write("big.txt", text);
    // The line reported is the one just appended, after the 300 ramp values and the lines textData
    // writes before them.
    expectRefused(quoted(path), path, "A number is too large (line 302)");
}

TEST_F(BadInput, StartPastTheEnd) {
    const std::string path = stereoWave(dir, "rec.wav", 3000);
    // 3000 points from point 2900 leave only 100, fewer than the default 256-point frame.
    const ProgramRun r = analyze(dir, quoted(path) + " --mode SPEC --start 2900");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("no complete frame of 256 points from point 2900"), std::string::npos)
        << r.err;
}

TEST_F(BadInput, OutputThatCannotBeWritten) {
    const std::string path = stereoWave(dir, "rec.wav", 3000);
    // A missing folder in the --out path is an output failure, so the exit code is 4, not 3.
    const ProgramRun folder =
        analyze(dir, quoted(path) + " --mode SPEC --out " + quoted(dir.file("no/such/folder.csv")));
    EXPECT_EQ(folder.code, 4);
    EXPECT_EQ(folder.err, "tavo-analyze: " + dir.file("no/such/folder.csv") +
                              ": Error 76 (folder not found)\n");

    // A failed write leaves an existing file as it was (the superuser writes anywhere).
    const std::filesystem::path locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    const std::string kept = dir.write("locked/kept.csv", std::string("old"));
    // Write permission is taken from the folder, not from the file, while the file itself still
    // exists with the text "old".
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const ProgramRun refused = analyze(dir, quoted(path) + " --mode SPEC --out " + quoted(kept));
    // Permission is restored before the checks so that the temporary directory can be removed
    // afterwards.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // The superuser ignores the permission bits and the run may succeed, so the code is checked
    // only for other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(refused.code, 4);
    }
    // When the run was refused, the file must still hold exactly "old".
    EXPECT_EQ(slurp(kept), refused.code == 0 ? slurp(dir.file("locked/kept.csv")) : "old");

    // The standard output is redirected to /dev/full, where every write fails for lack of space;
    // the message names it "standard output".
    const ProgramRun full = analyze(dir, quoted(path) + " --mode SPEC", "/dev/full");
    EXPECT_EQ(full.code, 4);
    EXPECT_EQ(full.err, "tavo-analyze: standard output: Error 61 (disk full)\n");
    // The same device given through --out is named by its path instead.
    const ProgramRun fullByName = analyze(dir, quoted(path) + " --mode SPEC --out /dev/full");
    EXPECT_EQ(fullByName.code, 4);
    EXPECT_EQ(fullByName.err, "tavo-analyze: /dev/full: Error 61 (disk full)\n");
}

// name only labels the test case; locale goes to LC_ALL.
struct Localised {
    const char* name;
    const char* locale;
    const char* says; // after "tavo-analyze: FILE: "
};

class Languages : public ::testing::TestWithParam<Localised> {
  protected:
    TempDir dir;
};

TEST_P(Languages, JapaneseLocaleKeepsTheJapaneseTexts) {
    const std::string path = dir.file("missing.txt");
    const ProgramRun r = analyze(dir, quoted(path) + " --mode SPEC", "", GetParam().locale);
    EXPECT_EQ(r.code, 3);
    // Under a Japanese locale the message is only "Error 53", without the English words in
    // parentheses.
    EXPECT_EQ(r.err, "tavo-analyze: " + path + ": " + GetParam().says + "\n");
}

// The name generator turns each row into a readable test name: Japanese, English or Plain.
INSTANTIATE_TEST_SUITE_P(Table, Languages,
                         ::testing::Values(Localised{"Japanese", "ja_JP.UTF-8", "Error 53"},
                                           Localised{"English", "en_US.UTF-8",
                                                     "Error 53 (file not found)"},
                                           Localised{"Plain", "C", "Error 53 (file not found)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputJapanese, TextsOfTheReadersAndTheDataCheck) {
    TempDir dir;
    const std::string a = stereoWave(dir, "a.wav", 2000);
    // The same stereo file is given twice, which triggers the stereo refusal in its Japanese
    // wording.
    const ProgramRun stereo =
        analyze(dir, quoted(a) + " " + quoted(a) + " --mode SPEC", "", "ja_JP.UTF-8");
    EXPECT_EQ(stereo.code, 3);
    EXPECT_EQ(stereo.err, "tavo-analyze: " + a +
                              ": このWAVEファイルはステレオです; [ChA, ChB]に読み込んで下さい\n");
    const std::string nan = dir.write("nan.txt", "1000\n0.5\nnan\n");
    const ProgramRun bad = analyze(dir, quoted(nan) + " --mode SPEC", "", "ja_JP.UTF-8");
    EXPECT_EQ(bad.code, 3);
    EXPECT_EQ(bad.err, "tavo-analyze: " + nan +
                           ": 3行目: 「nan」は数値ではありません; --skip-bad "
                           "でこのような行を飛ばせます\n");
}

} // namespace
} // namespace tavo::test
