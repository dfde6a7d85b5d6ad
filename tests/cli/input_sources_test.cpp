// Where a recording may come from and how its kind is told: the content decides (a WAVE file
// named .txt is WAVE), text in a wide encoding or binary data is named for what it is, and the
// standard input and pipes are read once, giving the same result as the file itself.
#include "cli_fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavo::test {
namespace {

// Each test gets its own directory with one WAVE and one text recording of 3000 points.
class InputSources : public ::testing::Test {
  protected:
    TempDir dir;
    // These options apply to every run, so the outputs can be compared whole.
    const std::string args = " --mode XFER --view PHASE --window HANI";
    const std::string wave = stereoWave(dir, "rec.wav", 3000);
    // The text recording is at 8000 Hz, a ramp starting at −1 in steps of 0.0007.
    const std::string text = dir.write("rec.txt", textData(8000, ramp(3000, -1, 0.0007)));
    // The result for a recording named as a file.
    std::string reference(const std::string& path, const std::string& more = "") {
        // The output of a run that names the file, checked for success, is the result every other
        // source must match.
        const ProgramRun r = analyze(dir, quoted(path) + args + more);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    }
};

TEST_F(InputSources, WaveNamedTxtIsReadAsWave) {
    // The same bytes under a .txt name must still be read as WAVE, because the content decides the
    // kind.
    const std::string renamed = dir.write("really-a-wave.txt", slurp(wave));
    const ProgramRun r = analyze(dir, quoted(renamed) + args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, reference(wave));
}

TEST_F(InputSources, StandardInputAndPipesGiveTheFilesResult) {
    // A named pipe lets the program open its input by name while the data arrives from another
    // process.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const std::string pipe = quoted(dir.file("pipe"));
    const std::string spec = " --mode SPEC --window HANI --average fourier";
    // Both kinds of recording are tried, since WAVE and text are read by different paths.
    for (const std::string& path : {wave, text}) {
        SCOPED_TRACE(path);
        const ProgramRun named = analyze(dir, quoted(path) + spec);
        ASSERT_EQ(named.code, 0) << named.err;
        // "-" means the standard input, here redirected from the file.
        const ProgramRun redirected = analyze(dir, "-" + spec + " <" + quoted(path));
        EXPECT_EQ(redirected.code, 0) << redirected.err;
        EXPECT_EQ(redirected.out, named.out);
        // The last argument goes before the command, so cat feeds the file through an anonymous
        // pipe, which cannot be rewound.
        const ProgramRun piped = analyze(dir, "-" + spec, "", "C", "cat " + quoted(path) + " | ");
        EXPECT_EQ(piped.code, 0) << piped.err;
        EXPECT_EQ(piped.out, named.out);
        const ProgramRun fifo =
            analyze(dir, pipe + spec, "", "C", "cat " + quoted(path) + " >" + pipe + " & ");
        EXPECT_EQ(fifo.code, 0) << fifo.err;
        EXPECT_EQ(fifo.out, named.out);
    }
}

TEST_F(InputSources, StandardInputAsSecondRecording) {
    const std::string a = dir.write("a.txt", textData(8000, ramp(1000, 0, 0.001)));
    const std::string b = dir.write("b.txt", textData(8000, ramp(1000, 1, -0.0015)));
    // The expected output comes from naming both files; the run below must match it with b
    // arriving on the standard input.
    const std::string expected = reference(a, " " + quoted(b));
    const ProgramRun r = analyze(dir, quoted(a) + " -" + args + " <" + quoted(b));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, expected);
}

TEST_F(InputSources, OutputToDevicesIsWrittenStraightThrough) {
    const std::string expected = reference(wave);
    // With the table sent to the null device, the program must write nothing to standard output
    // and nothing to standard error.
    const ProgramRun null = analyze(dir, quoted(wave) + args + " --out /dev/null");
    EXPECT_EQ(null.code, 0) << null.err;
    EXPECT_EQ(null.out, "");
    EXPECT_EQ(null.err, "");
    const ProgramRun out = analyze(dir, quoted(wave) + args + " --out /dev/stdout");
    EXPECT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(out.out, expected);
    // A picture to the null device, the table to the standard output.
    const ProgramRun both = analyze(dir, quoted(wave) + args + " --out - --png /dev/null");
    EXPECT_EQ(both.code, 0) << both.err;
    EXPECT_EQ(both.out, expected);
}

// Each case gives the bytes of a .txt file and the one-line message the program must give for
// them.
struct NotText {
    const char* name;
    std::string bytes;
    const char* says;
};

// Widens each ASCII byte to two, with the zero byte first for big endian, and can put the byte
// order mark FE FF or FF FE in front.
std::string utf16(const std::string& ascii, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : ascii) {
        out += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    }
    return out;
}

// Every case writes its bytes to data.txt in a fresh directory.
class NotPlainText : public ::testing::TestWithParam<NotText> {
  protected:
    TempDir dir;
};

// A file that is not plain text ends with exit 3, no output, and exactly one error line naming the
// path.
TEST_P(NotPlainText, SaysWhatTheFileIs) {
    const std::string path = dir.write("data.txt", GetParam().bytes);
    const ProgramRun r = analyze(dir, quoted(path) + " --mode SPEC");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tavo-analyze: " + path + ": " + GetParam().says + "\n");
}

// A short text recording serves as content in every encoding case.
const std::string kSomeText = textData(1000, ramp(300));

// The cases' own names become the test names. The UTF-32 and binary strings give explicit lengths
// so their embedded zero bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Table, NotPlainText,
    ::testing::Values(NotText{"Utf16LittleEndianWithMark", utf16(kSomeText, false, true),
                              "This is UTF-16 text: save it as UTF-8"},
                      NotText{"Utf16BigEndianWithMark", utf16(kSomeText, true, true),
                              "This is UTF-16 text: save it as UTF-8"},
                      NotText{"Utf16WithoutMark", utf16(kSomeText, false, false),
                              "This is UTF-16 text: save it as UTF-8"},
                      NotText{"Utf32WithMark",
                              std::string("\xFF\xFE\0\0"
                                          "1\0\0\0",
                                          8),
                              "This is UTF-32 text: save it as UTF-8"},
                      NotText{"Binary",
                              std::string("\x7F"
                                          "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                          16) +
                                  kSomeText,
                              "This file is neither text nor WAVE"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
