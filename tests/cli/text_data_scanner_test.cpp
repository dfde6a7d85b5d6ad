// The batch program's reading of text data, field by field, on texts cut into pieces anywhere:
// what counts as samples, what is allowed before them, and which lines are bad.
#include "cli/text_data_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::cli {
namespace {

using Trouble = TextDataScanner::Trouble;

struct Case {
    const char* name;
    const char* text;
    bool pairs, skipBad;
    std::vector<double> samples; // when the reading goes through
    Trouble trouble;             // the bad line that stops it (None: it goes through)
    std::int64_t line;           // the stopping line, or the first skipped one
    std::int64_t skipped;
};

class Scanner : public ::testing::TestWithParam<Case> {};

TEST_P(Scanner, SamplesAndBadLines) {
    const Case& c = GetParam();
    const std::string text = c.text;
    // Every cut of the text into two pieces reads the same.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        // A fresh scanner for each cut, since a scanner keeps what earlier pieces left. The cut
        // runs from 0, where the whole text is the second piece, to text.size(), where the second
        // piece is empty.
        TextDataScanner s(c.pairs, c.skipBad);
        std::vector<double> out;
        // The && stops at the first false, so after a failed scan neither the later piece nor
        // finish is called. finish, after the second piece, ends the text, so a last line without
        // a line end still counts.
        const bool going = s.scan(std::string_view(text).substr(0, cut), out) &&
                           s.scan(std::string_view(text).substr(cut), out) && s.finish(out);
        // The trace is set after the reading and covers the checks below it, naming the cut in
        // each failure.
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_EQ(s.stopped().trouble, c.trouble);
        // A stopping row checks only the kind and line of its trouble. Samples handed out before
        // the stop are not compared, which is why those rows leave samples empty.
        if (c.trouble != Trouble::None) {
            EXPECT_FALSE(going);
            EXPECT_EQ(s.stopped().line, c.line);
            continue;
        }
        ASSERT_TRUE(going);
        EXPECT_TRUE(s.hasRate());
        // Each row that goes through starts with the frequency 1000. It is read as the rate, not
        // as a sample.
        EXPECT_EQ(s.rate(), 1000);
        EXPECT_EQ(out, c.samples);
        EXPECT_EQ(s.skipped(), c.skipped);
        if (c.skipped > 0) {
            EXPECT_EQ(s.firstSkipped().line, c.line);
        }
    }
}

// The last argument names each instance after its row, so a failure reads as
// Table/Scanner.SamplesAndBadLines/NanAlone.
INSTANTIATE_TEST_SUITE_P(
    Table, Scanner,
    ::testing::Values(
        Case{"SavedFrameHead",
             "TAVO - Ver.1.3\xCE\xB2\r\n//sampling[Hz]\r\n1000\r\n//N[point]\r\n//4\r\n"
             "TIME ChA_REAL[V]\r\n1\r\n2\r\n3\r\n4\r\n",
             false,
             false,
             {1, 2, 3, 4},
             Trouble::None,
             0,
             0},
        Case{"BlankLinesCommentsAndQuotes",
             "1000\n\n  \n\"1.5\"\n//note\n2.5,//x\n\n",
             false,
             false,
             {1.5, 2.5},
             Trouble::None,
             0,
             0},
        Case{"BlankSeparatedColumns",
             "1000\n1 2\n3\t4\n",
             true,
             false,
             {1, 2, 3, 4},
             Trouble::None,
             0,
             0},
        Case{"NoteBeforeTheFirstSample",
             "1000, Hz\n2024 05 12 recorded\n7\n8\n",
             false,
             false,
             {7, 8},
             Trouble::None,
             0,
             0},
        Case{"NoteAmongSamples", "1000\n1\nnote\n2\n", false, false, {}, Trouble::NotNumber, 3, 0},
        Case{"NanAlone", "1000\n1\nnan\n2\n", false, false, {}, Trouble::NotNumber, 3, 0},
        Case{"TrailingComma", "1000\n1,2\n3,\n", true, false, {}, Trouble::EmptyField, 3, 0},
        Case{"QuotedEmptyField", "1000\n1,2\n3,\"\"\n", true, false, {}, Trouble::EmptyField, 3, 0},
        Case{"TwoCommas", "1000\n1,,2\n", false, false, {}, Trouble::EmptyField, 2, 0},
        Case{"DecimalCommaInOneColumn",
             "1000\n0.5\n-0,123\n0.25\n",
             false,
             false,
             {},
             Trouble::CountDiffers,
             3,
             0},
        Case{"FewerValuesAtTheEnd", "1000\n1,2\n3\n", true, false, {}, Trouble::CountDiffers, 3, 0},
        Case{"TooLargeInTheData", "1000\n1\n1e999\n", false, false, {}, Trouble::TooLarge, 3, 0},
        Case{"SkipDropsWholeLines",
             "1000\r\n1,2\r\nnan,4\r\n5,6\r\n7,8,9\r\n10,\r\n11,12\r\n",
             true,
             true,
             {1, 2, 5, 6, 11, 12},
             Trouble::None,
             3,
             3},
        Case{
            "SkipCannotDropTheFrequency", "1000,1,nan\n", true, true, {}, Trouble::NotNumber, 1, 0},
        Case{"LastLineWithoutLineEnd", "1000\n1\n2", false, false, {1, 2}, Trouble::None, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScannerLongLine, HeldValuesAreHandedOutBeforeTheLineEnds) {
    // One line far longer than the values held: its samples go out piece by piece.
    TextDataScanner s(false, false);
    std::vector<double> out;
    ASSERT_TRUE(s.scan("1000\n", out));
    // Three times kHeldValues one-digit samples stand on a single line with no line end. The
    // scanner cannot hold them all until the line ends.
    const std::size_t count = 3 * TextDataScanner::kHeldValues;
    std::string piece;
    // The digits repeat 0 to 9, each followed by a blank. So sample k is k % 10, and the last is
    // (count - 1) % 10, checked at the end.
    for (std::size_t k = 0; k < count; ++k) piece += std::to_string(k % 10) + " ";
    ASSERT_TRUE(s.scan(piece, out));
    // More than kHeldValues already out, before any line end, shows the held values left during
    // the line.
    EXPECT_GT(out.size(), TextDataScanner::kHeldValues);
    // "7\n" continues the same line after the trailing blank and ends it. The frequency 1000 is no
    // sample, so out holds count digits plus this 7.
    ASSERT_TRUE(s.scan("7\n", out));
    ASSERT_TRUE(s.finish(out));
    ASSERT_EQ(out.size(), count + 1);
    EXPECT_EQ(out[count - 1], static_cast<double>((count - 1) % 10));
    EXPECT_EQ(out[count], 7);
}

} // namespace
} // namespace tavo::cli
