// A text file named outside the dialog: one column or pairs is judged from all its lines that
// hold numbers (pairs only two values a line), and a file whose lines disagree is refused with
// a message naming the line.
#include "file_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <ostream>

namespace tavo::test {
namespace {

// 1000 samples at 8000 Hz, one per line: i / 1000 V.
std::string oneColumn(int strayAt = -1, const std::string& stray = "") {
    std::string s = "8000\r\n";
    for (int i = 0; i < 1000; ++i)
        s += (i == strayAt ? stray : std::to_string(i / 1000.0)) + "\r\n";
    return s;
}

std::string twoColumns(int oddAt = -1, const std::string& odd = "") {
    std::string s = "ChA,ChB\r\n8000\r\n";
    for (int i = 0; i < 500; ++i)
        s += (i == oddAt ? odd : std::to_string(i) + "," + std::to_string(-i)) + "\r\n";
    return s;
}

// count samples i / 1000 V, per values to a line, separated by commas.
std::string severalALine(int count, int per) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::to_string(i / 1000.0) + (i % per == per - 1 || i == count - 1 ? "\r\n" : ",");
    return s;
}

struct Case {
    const char* what;
    std::string text;
    int inslot;     // -1: refused
    int filelast;   // when loaded
    int differLine; // the line the message names, 0 for no message
    int messages;   // messages in all
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

const Case kCases[] = {
    {"one column", oneColumn(), 0, 999, 0, 0},
    {"one column with notes and comments", "note\r\n//c\r\n" + oneColumn(500, "probe moved"), 0,
     998, 0, 0},
    {"one column, a unit beside each sample",
     [] {
         std::string s = "8000\r\n";
         for (int i = 0; i < 300; ++i) s += std::to_string(i) + ",V\r\n";
         return s;
     }(),
     0, 299, 0, 0},
    {"a stray pair in one column", oneColumn(499, "0.499,0.5"), -1, 0, 501, 1},
    {"a stray pair past the first 64 KB",
     [] {
         std::string s = "8000\r\n";
         for (int i = 0; i < 9000; ++i) s += std::to_string(i / 9000.0) + "\r\n";
         return s + "0.5,0.5\r\n";
     }(),
     -1, 0, 9002, 1},
    // A channel written several values a line is one channel, as tavo-analyze reads it.
    {"one channel on one line", "8000\r\n" + severalALine(600, 600), 0, 599, 0, 0},
    {"one channel ten values a line", "8000\r\n" + severalALine(600, 10), 0, 599, 0, 0},
    {"one channel three values a line", "8000\r\n" + severalALine(600, 3), 0, 599, 0, 0},
    {"one channel ten a line, a shorter last line", "8000\r\n" + severalALine(605, 10), -1, 0, 62,
     1},
    {"two columns", twoColumns(), 5, 499, 0, 0},
    {"two columns, blank separated",
     [] {
         std::string s = "8000\r\n";
         for (int i = 0; i < 300; ++i) s += std::to_string(i) + " " + std::to_string(-i) + "\r\n";
         return s;
     }(),
     5, 299, 0, 0},
    // The pair reader leaves the line out and says so.
    {"two columns with a nan", twoColumns(100, "100,nan"), 5, 498, 0, 1},
    {"two columns with a lone value", twoColumns(100, "100"), -1, 0, 103, 1},
    {"two columns with a missing ChB", twoColumns(100, "100,"), -1, 0, 103, 1},
};

class OpenColumns : public AnalyzerTest, public ::testing::WithParamInterface<Case> {
  protected:
    KeepCwd cwd;
    TempDir dir;
};

TEST_P(OpenColumns, DecidedFromEveryLine) {
    const Case& c = GetParam();
    const std::string p = dir.write("data.txt", c.text);
    a.openfiles({p});
    EXPECT_EQ(a.inslot, c.inslot);
    ASSERT_EQ(static_cast<int>(host.messages.size()), c.messages);
    if (c.differLine != 0) {
        EXPECT_EQ(host.messages[0].text,
                  p + "\n行によって列の数が違います (" + std::to_string(c.differLine) + "行目)");
        EXPECT_EQ(host.messages[0].title, "ファイルの読み込み");
    }
    if (c.inslot < 0) {
        // Nothing read: back on the generators, as after a cancelled dialog.
        EXPECT_TRUE(a.nofile);
        EXPECT_EQ(a.source, "gene");
        return;
    }
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.source, "file");
    EXPECT_EQ(a.filelast, c.filelast);
    EXPECT_EQ(a.filefs, 8000);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenColumns, ::testing::ValuesIn(kCases));

// A channel on one line feeds ChA sample by sample, and the file label says so.
TEST_F(AnalyzerTest, AChannelOnOneLineOpensAsChA) {
    KeepCwd cwd;
    TempDir dir;
    a.openfiles({dir.write("line.txt", "8000\r\n" + severalALine(600, 600))});
    ASSERT_EQ(a.inslot, 0);
    EXPECT_EQ(a.panel.lblfile.caption.rfind("FILE:\n[ChA]\n", 0), 0u) << a.panel.lblfile.caption;
    for (int i : {0, 1, 2, 299, 599}) EXPECT_EQ(a.filedata(i, 0), i / 1000.0) << i;
    EXPECT_EQ(a.filedata(1, 1), 0);
}

// A file refused for its columns leaves a loaded file in use.
TEST_F(AnalyzerTest, AFileRefusedForItsColumnsKeepsTheLoadedOne) {
    KeepCwd cwd;
    TempDir dir;
    a.openfiles({dir.write("old.txt", oneColumn())});
    ASSERT_FALSE(a.nofile);
    a.openfiles({dir.write("stray.txt", oneColumn(10, "1,2"))});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.source, "file");
    EXPECT_EQ(a.filelast, 999);
    EXPECT_EQ(a.filedata(999, 0), 0.999);
}

} // namespace
} // namespace tavo::test
