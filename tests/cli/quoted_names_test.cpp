// Names in tavo-analyze's messages: quoted as `ls` quotes them, so a line break or an escape
// sequence in a file name neither splits a message nor acts on the terminal; and the links
// --each skips because they lead to no file are named.

#include "cli/cli_fixtures.h"
#include "files/shell_quoted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// True when text holds a control character other than the line ends of its lines.
bool holdsControls(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && c != '\n') || b == 0x7f;
    });
}

long lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

struct Named {
    const char* title;
    const char* name; // a file name in the test folder
    const char* run;  // how the program meets it: "missing", "short" or "each"
    long lines;       // lines on the standard error
    const char* says; // the text after the quoted name
};

class QuotedNames : public ::testing::TestWithParam<Named> {
  protected:
    TempDir dir;
};

TEST_P(QuotedNames, AreShownQuotedOnOneLine) {
    const Named& c = GetParam();
    const std::string run = c.run;
    const std::string path = dir.file(run == "each" ? std::string("recs/") + c.name : c.name);
    std::string args;
    if (run == "short") {
        dir.write(c.name, textData(8000, ramp(100)));
        args = quoted(path);
    } else if (run == "each") {
        fs::create_directory(dir.file("recs"));
        dir.write(std::string("recs/") + c.name, std::string("RIFF\x10\0\0\0WAVEjunk", 16));
        args = "--each " + quoted(dir.file("recs")) + " --out-dir " + quoted(dir.file("out"));
    } else {
        args = quoted(path);
    }
    const ProgramRun r = analyze(dir, args + " --mode SPEC");
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(holdsControls(r.err)) << r.err;
    EXPECT_EQ(lines(r.err), c.lines) << r.err;
    EXPECT_NE(r.err.find("tavo-analyze: " + shellQuoted(path) + c.says), std::string::npos)
        << r.err;
    if (run == "each") {
        EXPECT_NE(r.err.find("recordings analyzed into " + dir.file("out") +
                             "; failed: " + shellQuoted(path) + "\n"),
                  std::string::npos)
            << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, QuotedNames,
    ::testing::Values(
        Named{"EscapeAndLineBreakMissing", "bad\nname\x1b[2J.wav", "missing", 1,
              ": Error 53 (file not found)\n"},
        Named{"EscapeAndLineBreakShort", "bad\nname\x1b[2J.txt", "short", 1,
              ": Data < 256 (fewer than 256 points)"},
        Named{"EscapeAndLineBreakEach", "bad\nname\x1b[2J.wav", "each", 2,
              ": This WAVE file is not valid\n"},
        Named{"TabMissing", "a\tb.wav", "missing", 1, ": Error 53 (file not found)"},
        Named{"SpaceShort", "my take.txt", "short", 1, ": Data < 256 (fewer than 256 points)"},
        Named{"SingleQuoteEach", "don't.wav", "each", 2, ": This WAVE file is not valid\n"},
        Named{"DeleteAndBellEach", "x\x7f\a.wav", "each", 2, ": This WAVE file is not valid\n"}),
    [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.title); });

TEST(QuotedNames, PlainNamesStayAsTheyAre) {
    TempDir dir;
    const ProgramRun r = analyze(dir, quoted(dir.file("plain-name_1.wav")) + " --mode SPEC");
    EXPECT_EQ(r.err,
              "tavo-analyze: " + dir.file("plain-name_1.wav") + ": Error 53 (file not found)\n");
}

TEST(EachLinks, ThoseLeadingToNoFileAreNamedAndSkipped) {
    TempDir dir;
    fs::create_directory(dir.file("recs"));
    stereoWave(dir, "recs/good.wav", 3000);
    fs::create_symlink(dir.file("recs/gone.wav"), dir.file("recs/dangling.wav"));
    fs::create_symlink(dir.file("recs/loop-b.wav"), dir.file("recs/loop-a.wav"));
    fs::create_symlink(dir.file("recs/loop-a.wav"), dir.file("recs/loop-b.wav"));
    // Neither hidden links nor links named as no recording are recordings.
    fs::create_symlink(dir.file("recs/gone.wav"), dir.file("recs/.hidden.wav"));
    fs::create_symlink(dir.file("recs/gone.csv"), dir.file("recs/notes.csv"));
    fs::create_symlink(dir.file("recs/gone\n.wav"), dir.file("recs/odd\x1b[2J.wav"));

    const ProgramRun r = analyze(dir, "--each " + quoted(dir.file("recs")) + " --mode SPEC" +
                                          " --out-dir " + quoted(dir.file("out")));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "tavo-analyze: " + dir.file("recs/dangling.wav") +
                         ": a link to a file that does not exist; skipped\n"
                         "tavo-analyze: " +
                         dir.file("recs/loop-a.wav") +
                         ": a loop of links that leads to no file; skipped\n"
                         "tavo-analyze: " +
                         dir.file("recs/loop-b.wav") +
                         ": a loop of links that leads to no file; skipped\n"
                         "tavo-analyze: " +
                         shellQuoted(dir.file("recs/odd\x1b[2J.wav")) +
                         ": a link to a file that does not exist; skipped\n"
                         "tavo-analyze: 1 of 1 recordings analyzed into " +
                         dir.file("out") + "\n");
    EXPECT_TRUE(fs::exists(dir.file("out/good.spec-a-mag.csv")));
}

} // namespace
} // namespace tavo::test
