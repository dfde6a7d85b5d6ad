// Two-channel text files: a value that is missing or unreadable inside the pairs costs its own
// line, never the alignment of the lines after it; files that hold whole pairs read as ever.
#include "file_fixtures.h"
#include "support/analyzer_fixture.h"

#include <filesystem>
#include <ostream>

namespace tavo::test {
namespace {

constexpr int kPairs = 300;

// ChA takes i, ChB -1000 - i: a row whose ChB is not -1000 - ChA mixes two samples.
std::string pairLine(int i) {
    return std::to_string(i) + "," + std::to_string(-1000 - i);
}

struct Case {
    const char* what;
    std::string broken; // replaces pair 100 (on line 102, after the frequency line)
    bool told;          // a message names line 102
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

const Case kCases[] = {
    {"nan for ChB", "100,nan", true},
    {"NaN for ChA", "NaN,-1100", true},
    {"inf for ChB", "100,inf", true},
    {"-Infinity for ChA", "-Infinity,-1100", true},
    {"empty ChB", "100,", true},
    {"empty ChA", ",-1100", true},
    {"empty between", "100,,-1100", true},
    {"a saved error text", "Err_DivisionByZero,-1100", true},
    {"decimal comma in ChA", "0,5,-1100", true},
    {"decimal commas and a semicolon", "0,5;-1100,5", true},
    {"decimal commas and a tab", "0,5\t-1100,5", true},
    {"ChB alone", "-1100", true},
    {"a third value", "100,-1100,7", true},
    {"the whole line nan", "nan,nan", false},
    {"an empty line", "", false},
};

class PairLines : public AnalyzerTest, public ::testing::WithParamInterface<Case> {
  protected:
    TempDir dir;

    int read(const std::string& text) {
        const std::string p = dir.write("ab.csv", text);
        a.inslot = 5;
        a.infile[2] = p;
        a.inbase[2] = "ab.csv";
        return a.readtext();
    }
};

TEST_P(PairLines, ABrokenPairNeverShiftsTheOthers) {
    const Case& c = GetParam();
    std::string text = "1000\r\n";
    for (int i = 0; i < kPairs; ++i) text += (i == 100 ? c.broken : pairLine(i)) + "\r\n";
    ASSERT_EQ(read(text), 0);

    EXPECT_EQ(a.filelast, kPairs - 2);
    for (int r = 0; r <= a.filelast; ++r) {
        // Rows 0 … 99 before the line, 100 … after it, each pair from one line.
        const int i = r < 100 ? r : r + 1;
        ASSERT_EQ(a.filedata(r, 0), i) << "row " << r;
        ASSERT_EQ(a.filedata(r, 1), -1000 - i) << "row " << r;
    }
    if (c.told) {
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  a.infile[2] + "\nChA,ChBの組にならない行を読み飛ばしました (最初は102行目)");
        EXPECT_EQ(host.messages[0].title, "ファイルの読み込み");
    } else {
        EXPECT_TRUE(host.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Broken, PairLines, ::testing::ValuesIn(kCases));

// Files the grammar reads without trouble give the same data as the plain order of their
// numbers, and no message.
std::string wholeText(const char* kind) {
    const std::string k = kind;
    std::string s;
    if (k == "frame") s = "TAVO - Ver.1.3β\r\n//f[Hz]\r\n";
    s += k == "frequency with unit" ? "1000,Hz\r\n" : "1000\r\n";
    if (k == "frame") s += "//K[line]\r\n//100\r\nNyquist\r\nXFER_REAL,XFER_IMAG\r\n";
    for (int i = 0; i < kPairs; ++i) {
        if (i == 150) s += k == "comment beside" ? "//a comment\r\n" : "probe moved\r\n";
        if (k == "split")
            s += std::to_string(i) + "\r\n" + std::to_string(-1000 - i) + "\r\n";
        else if (k == "blank separated")
            s += std::to_string(i) + "\t" + std::to_string(-1000 - i) + "\r\n";
        else if (k == "closing comma")
            s += pairLine(i) + ",\r\n";
        else if (k == "comment beside")
            s += pairLine(i) + ",//x\r\n";
        else if (k == "four per line" && i % 2 == 0)
            s += pairLine(i) + "," + pairLine(i + 1) + "\r\n";
        else if (k != "four per line")
            s += pairLine(i) + "\r\n";
    }
    return s;
}

class PairLinesWhole : public AnalyzerTest, public ::testing::WithParamInterface<const char*> {
  protected:
    TempDir dir;
};

TEST_P(PairLinesWhole, ReadAsEver) {
    const std::string p = dir.write("ab.csv", wholeText(GetParam()));
    a.inslot = 5;
    a.infile[2] = p;
    a.inbase[2] = "ab.csv";
    ASSERT_EQ(a.readtext(), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.filefs, 1000);
    ASSERT_EQ(a.filelast, kPairs - 1);
    for (int r = 0; r < kPairs; ++r) {
        ASSERT_EQ(a.filedata(r, 0), r) << "row " << r;
        ASSERT_EQ(a.filedata(r, 1), -1000 - r) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PairLinesWhole,
                         ::testing::Values("plain", "split", "blank separated", "closing comma",
                                           "comment beside", "four per line", "frame",
                                           "frequency with unit"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Several broken lines: told once, naming the first; a broken line after the last pair costs
// nothing and is not worth a word.
TEST_F(AnalyzerTest, BrokenPairLinesAreToldOnceAndNotAtTheEnd) {
    TempDir dir;
    std::string text = "1000\n";
    for (int i = 0; i < kPairs; ++i)
        text += (i == 20 || i == 30 ? std::to_string(i) + ",nan" : pairLine(i)) + "\n";
    text += "5,\n";
    const std::string p = dir.write("ab.csv", text);
    a.inslot = 5;
    a.infile[2] = p;
    a.inbase[2] = "ab.csv";
    ASSERT_EQ(a.readtext(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              p + "\nChA,ChBの組にならない行を読み飛ばしました (最初は22行目)");
    EXPECT_EQ(a.filelast, kPairs - 3);
    EXPECT_EQ(a.filedata(28, 0), 29);
    EXPECT_EQ(a.filedata(28, 1), -1029);
    EXPECT_EQ(a.filedata(kPairs - 3, 1), -1000 - (kPairs - 1));
}

} // namespace
} // namespace tavo::test
