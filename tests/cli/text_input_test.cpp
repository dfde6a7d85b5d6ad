// Text recordings through the real program: a line of any length is read whole, and a field
// that is no number inside the data stops the run with its line, or drops its whole line with
// --skip-bad, so that the ChA/ChB pairs never slip.
#include "cli_fixtures.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

std::string sampleText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

double sampleAt(int i) {
    return (i % 1000) * 0.001 - 0.5 + (i / 1000) * 1e-6;
}

struct OneLine {
    const char* name;
    const char* afterFrequency; // what stands between the frequency and the samples
};

class LongLine : public ::testing::TestWithParam<OneLine> {
  protected:
    TempDir dir;
};

TEST_P(LongLine, EveryFrameIsAnalysed) {
    // 200 000 samples on one line, as numpy.savetxt(f, x[None]) or print(fs, *x) write them.
    constexpr int kPoints = 200000;
    std::string text = "1000";
    text += GetParam().afterFrequency;
    for (int i = 0; i < kPoints; ++i) text += (i == 0 ? "" : " ") + sampleText(sampleAt(i));
    text += "\n";
    const std::string path = dir.write("line.txt", text);

    // The last frame of 781 (from point 780 × 256) is the result without averaging.
    const ProgramRun r = analyze(dir, quoted(path) + " --mode TIME --average none");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<double> got = values(r.out);
    ASSERT_EQ(got.size(), 256u);
    for (int k = 0; k < 256; ++k)
        EXPECT_NEAR(got[static_cast<std::size_t>(k)], sampleAt(780 * 256 + k), 1e-9) << k;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LongLine,
                         ::testing::Values(OneLine{"FrequencyOnItsOwnLine", "\n"},
                                           OneLine{"FrequencyFirstOnTheLine", " "}),
                         [](const auto& info) { return std::string(info.param.name); });

// A two-column file: the frequency, then 600 lines of ChA, ChB pairs; line k + 2 holds pair k.
std::string pairText(int badAfter = -1, const std::string& badLine = "") {
    std::string text = "// a note before the data\r\n1000\r\nChA,ChB\r\n";
    for (int k = 0; k < 600; ++k) {
        if (k == badAfter) text += badLine + "\r\n";
        text += sampleText(std::sin(0.1 * k)) + "," +
                sampleText(0.5 * std::sin(0.1 * k - 0.3) + 0.01 * (k % 7)) + "\r\n";
    }
    return text;
}

struct BadField {
    const char* name;
    const char* line; // the line put among the pairs
    const char* says; // the English message after "Line N: "
};

class BadFields : public ::testing::TestWithParam<BadField> {
  protected:
    TempDir dir;
};

TEST_P(BadFields, StopWithTheLineOrDropTheWholeLine) {
    // The bad line stands after 100 pairs: line 1 note, 2 frequency, 3 heading, 4 … 103 pairs.
    const std::string bad = dir.write("bad.txt", pairText(100, GetParam().line));
    const std::string good = dir.write("good.txt", pairText());
    const std::string args = " --columns 2 --mode XFER --view REAL";

    const ProgramRun refused = analyze(dir, quoted(bad) + args);
    EXPECT_EQ(refused.code, 3);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tavo-analyze: " + bad + ": Line 104: " + GetParam().says +
                               "; --skip-bad drops such lines\n");

    const ProgramRun reference = analyze(dir, quoted(good) + args);
    ASSERT_EQ(reference.code, 0) << reference.err;
    const ProgramRun skipped = analyze(dir, quoted(bad) + args + " --skip-bad");
    EXPECT_EQ(skipped.code, 0) << skipped.err;
    EXPECT_EQ(skipped.out, reference.out);
    EXPECT_EQ(skipped.err,
              "tavo-analyze: " + bad + ": Bad lines skipped: 1 (the first is line 104)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFields,
    ::testing::Values(BadField{"Nan", "0.25,nan", "\"nan\" is not a number"},
                      BadField{"Inf", "inf,0.5", "\"inf\" is not a number"},
                      BadField{"Word", "0.25,n/a", "\"n/a\" is not a number"},
                      BadField{"EmptyLastField", "0.25,", "an empty field"},
                      BadField{"EmptyFirstField", ",0.5", "an empty field"},
                      BadField{"DecimalComma", "0.25,-0,123",
                               "3 values where the lines before hold 2 (a decimal comma?)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextInput, OddValuesOnTheFirstPairLine) {
    TempDir dir;
    const std::string path = dir.write("odd.txt", "1000\n0.5,0,25\n0.1,0.2\n");
    const ProgramRun r = analyze(dir, quoted(path) + " --columns 2 --mode COH");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "tavo-analyze: " + path +
                         ": Line 2: 3 values do not make ChA, ChB pairs; --skip-bad drops such "
                         "lines\n");
}

// The layout a text file is read in is said where the window would take the other: lines of
// two values, read as one channel without --columns 2.
struct Layout {
    const char* name;
    const char* args;
    const char* notice; // the line on the standard error, empty for none
};

class LayoutNotice : public ::testing::TestWithParam<Layout> {
  protected:
    TempDir dir;
};

TEST_P(LayoutNotice, SaidWhereTheWindowReadsPairs) {
    const std::string path = dir.write("pairs.txt", pairText());
    const ProgramRun r = analyze(dir, quoted(path) + GetParam().args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string notice = GetParam().notice;
    EXPECT_EQ(r.err, notice.empty() ? notice : "tavo-analyze: " + path + ": " + notice + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LayoutNotice,
    ::testing::Values(Layout{"OneChannel", " --mode SPEC",
                             "Every line holds two values: read as one channel, value after "
                             "value (--columns 2 reads them as ChA, ChB pairs, as the window "
                             "opens this file)"},
                      Layout{"OneChannelAsked", " --columns 1 --mode SPEC",
                             "Every line holds two values: read as one channel, value after "
                             "value (--columns 2 reads them as ChA, ChB pairs, as the window "
                             "opens this file)"},
                      Layout{"Pairs", " --columns 2 --mode COH", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextInput, ManyValuesALineAreOneChannelWithoutANotice) {
    TempDir dir;
    std::string text = "1000\n";
    for (int i = 0; i < 600; ++i) text += sampleText(sampleAt(i)) + (i % 10 == 9 ? "\n" : " ");
    const ProgramRun r = analyze(dir, quoted(dir.write("ten.txt", text)) + " --mode SPEC");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

} // namespace
} // namespace tavo::test
