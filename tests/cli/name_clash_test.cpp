// Command lines whose names would destroy a file or read one pipe twice, and inputs that
// cannot be analyzed as one pair, are refused with exit code 2 before anything is written.
#include "cli_fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// One row of the table: the name gtest shows for the case, a command line with {in} and {dir}
// still to fill in, and a piece of text the error message must contain.
struct Clash {
    const char* name;
    const char* args; // {in} is the recording, {dir} the test folder
    const char* says; // a fragment of the message
};

// Replaces every {in}, then every {dir}. For example, "{in} --out {dir}/hard.txt" with the input
// "'/t/in.txt'" and the folder "/t" becomes "'/t/in.txt' --out /t/hard.txt".
std::string expand(std::string text, const std::string& in, const std::string& dir) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{in}", in},
                                     std::pair<std::string, std::string>{"{dir}", dir}}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), value);
    }
    return text;
}

class NameClashes : public ::testing::TestWithParam<Clash> {
  protected:
    TempDir dir;
};

TEST_P(NameClashes, RefusedWithExitCode2) {
    // Creates the recording and two more names for it, a hard link and a symbolic link, so the
    // link cases have a target.
    const std::string input = dir.write("in.txt", textData(1000, ramp(600, 0, 0.001)));
    fs::create_hard_link(input, dir.file("hard.txt"));
    fs::create_symlink(input, dir.file("soft.txt"));
    // Keeps the bytes so the test can later show the refused run left the input untouched.
    const std::string before = slurp(input);

    const ProgramRun r =
        analyze(dir, expand(GetParam().args, quoted(input), dir.path().string()) + " --mode SPEC");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "");
    // rfind with position 0 matches only at the start, so the message must begin with the
    // program's prefix.
    EXPECT_EQ(r.err.rfind("tavo-analyze: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(slurp(input), before);
    // Shows that PngIsTheOut was refused before its --out file was created.
    EXPECT_FALSE(fs::exists(dir.file("x.csv")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameClashes,
    ::testing::Values(
        Clash{"OutIsTheInput", "{in} --out {in}", "would destroy the input"},
        Clash{"OutIsAHardLinkToTheInput", "{in} --out {dir}/hard.txt", "would destroy the input"},
        Clash{"OutIsALinkToTheInput", "{in} --out {dir}/soft.txt", "would destroy the input"},
        Clash{"PngIsTheInput", "{in} --png {dir}/./in.txt", "would destroy the input"},
        Clash{"OutIsTheStandardInputsFile", "- --out /dev/stdin <{in}", "would destroy the input"},
        Clash{"PngIsTheOut", "{in} --out {dir}/x.csv --png {dir}/sub/../x.csv",
              "are the same file"},
        Clash{"PngIsTheStandardOutput", "{in} --png /dev/stdout", "are the same file"},
        Clash{"StandardInputTwice", "- - <{in}", "can be read only once"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each file is valid by itself, but together they cannot form one pair, and the exact message
// names both rates.
TEST(NameClash, RecordingsWithDifferentRates) {
    TempDir dir;
    const std::string a = dir.write("a.txt", textData(8000, ramp(600)));
    const std::string b = dir.write("b.txt", textData(44100, ramp(600)));
    const ProgramRun r = analyze(dir, quoted(a) + " " + quoted(b) + " --mode XFER");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tavo-analyze: " + a + " is sampled at 8000 Hz but " + b +
                         " at 44100 Hz: both inputs need the same sampling rate\n");
}

} // namespace
} // namespace tavo::test
