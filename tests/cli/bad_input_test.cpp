// Recordings the readers refuse end with exit code 3 and the readers' message on the
// standard error; output that cannot be written ends with exit code 4.
#include "cli_fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo::test {
namespace {

class BadInput : public ::testing::Test {
  protected:
    TempDir dir;
    // Runs SPEC on the recording(s) and expects exit code 3 with exactly message on stderr.
    void expectRefused(const std::string& inputs, const std::string& message,
                       const std::string& more = "") {
        const ProgramRun r = analyze(dir, inputs + " --mode SPEC" + more);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, message + "\n");
    }
};

TEST_F(BadInput, MissingFile) {
    const std::string path = dir.file("nothing.wav");
    expectRefused(quoted(path), path + "\nError 53");
}

TEST_F(BadInput, NotAWaveFile) {
    const std::string path = dir.write("noise.wav", std::string("RIFF1234WAVEjunkjunkjunk"));
    expectRefused(quoted(path), path + "\nこのWAVEファイルは無効です");
}

TEST_F(BadInput, ShorterThanAFrame) {
    const std::string path = stereoWave(dir, "short.wav", 1000);
    expectRefused(quoted(path), path + "\nData < 1024", " --n 1024");
}

TEST_F(BadInput, StereoFileForOneChannel) {
    const std::string a = stereoWave(dir, "a.wav", 2000);
    const std::string b = stereoWave(dir, "b.wav", 2000);
    expectRefused(quoted(a) + " " + quoted(b),
                  a + "\nこのWAVEファイルはステレオです\n[ChA, ChB]に読み込んで下さい");
}

TEST_F(BadInput, TextWithoutUsableFrequency) {
    const std::string zero = dir.write("zero.txt", textData(0, ramp(300)));
    expectRefused(quoted(zero), zero + "\nサンプリング周波数が正しくありません (0Hz)");
    const std::string empty = dir.write("empty.txt", "// only a note\r\n");
    expectRefused(quoted(empty), empty + "\nData < 256");
}

TEST_F(BadInput, NumberTooLargeNamesItsLine) {
    std::string text = textData(1000, ramp(300));
    text += "1e999\r\n";
    const std::string path = dir.write("big.txt", text);
    expectRefused(quoted(path), path + "\n数値が大きすぎます (302行目)");
}

TEST_F(BadInput, StartPastTheEnd) {
    const std::string path = stereoWave(dir, "rec.wav", 3000);
    const ProgramRun r = analyze(dir, quoted(path) + " --mode SPEC --start 2900");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("no complete frame of 256 points from point 2900"), std::string::npos)
        << r.err;
}

TEST_F(BadInput, OutputThatCannotBeWritten) {
    const std::string path = stereoWave(dir, "rec.wav", 3000);
    const ProgramRun folder =
        analyze(dir, quoted(path) + " --mode SPEC --out " + quoted(dir.file("no/such/folder.csv")));
    EXPECT_EQ(folder.code, 4);
    EXPECT_NE(folder.err.find("folder.csv\nError "), std::string::npos) << folder.err;

    // A failed write leaves an existing file as it was (the superuser writes anywhere).
    const std::filesystem::path locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    const std::string kept = dir.write("locked/kept.csv", std::string("old"));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const ProgramRun refused = analyze(dir, quoted(path) + " --mode SPEC --out " + quoted(kept));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    if (::geteuid() != 0) {
        EXPECT_EQ(refused.code, 4);
    }
    EXPECT_EQ(slurp(kept), refused.code == 0 ? slurp(dir.file("locked/kept.csv")) : "old");

    const ProgramRun full = analyze(dir, quoted(path) + " --mode SPEC", "/dev/full");
    EXPECT_EQ(full.code, 4);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;
}

} // namespace
} // namespace tavo::test
