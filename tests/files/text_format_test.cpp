/*
 * Checks parseDecimal, which accepts only plain decimal numbers and reports Ok, Overflow or
 * NotNumber, and TextFieldScanner, which splits text into fields and passes each one to a sink
 * callback. Seen turns each field into a short tagged string, and joined strings these together
 * with '|', so a whole scan compares as one string. A scanner takes its text either whole through
 * scanAll or in pieces through scan followed by finish. The piece tests require both ways to give
 * the same fields. A sink returning false ends the scan, and the calls after it then return false.
 */
#include "files/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

TEST(ParseDecimal, ReadsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        NumberParse result;
        double value;
    };
    // Underflow reads as 0 and is Ok, while overflow is refused. inf, NaN, hex, commas, a missing
    // exponent and trailing letters are all NotNumber.
    const Case cases[] = {
        {"1000", NumberParse::Ok, 1000},
        {"-0.5", NumberParse::Ok, -0.5},
        {"+2.5E-05", NumberParse::Ok, 2.5e-5},
        {"1.", NumberParse::Ok, 1},
        {".25", NumberParse::Ok, 0.25},
        {"3e2", NumberParse::Ok, 300},
        {"1e-400", NumberParse::Ok, 0},
        {"0e999999", NumberParse::Ok, 0},
        {"1e400", NumberParse::Overflow, 0},
        {"-9.9e99999999", NumberParse::Overflow, 0},
        {"123456789e302", NumberParse::Overflow, 0},
        {"0.000001e-330", NumberParse::Ok, 0},
        {"inf", NumberParse::NotNumber, 0},
        {"NaN", NumberParse::NotNumber, 0},
        {"-infinity", NumberParse::NotNumber, 0},
        {"0x1p3", NumberParse::NotNumber, 0},
        {"1e", NumberParse::NotNumber, 0},
        {"e5", NumberParse::NotNumber, 0},
        {".", NumberParse::NotNumber, 0},
        {"+", NumberParse::NotNumber, 0},
        {"1,5", NumberParse::NotNumber, 0},
        {"12abc", NumberParse::NotNumber, 0},
        {"--1", NumberParse::NotNumber, 0},
        {"", NumberParse::NotNumber, 0},
        {"4.9406564584124654e-324", NumberParse::Ok, 4.9406564584124654e-324},
        {"1.7976931348623157e308", NumberParse::Ok, 1.7976931348623157e308},
        {"0.1", NumberParse::Ok, 0.1},
        {"123.456e-2", NumberParse::Ok, 1.23456},
    };
    for (const Case& c : cases) {
        // v starts at an odd value and is only compared on Ok, so NotNumber and Overflow results
        // are not checked for what they leave in it.
        double v = -12345;
        EXPECT_EQ(parseDecimal(c.text, v), c.result) << c.text;
        if (c.result == NumberParse::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Numbers of any length are read to the nearest double without holding their whole text:
// long runs of zeros, digits past the ones that decide the rounding, and halfway cases that
// only a far digit breaks.
TEST(ParseDecimal, LongNumbersReadToTheNearestDouble) {
    // 100000 zeros make texts far longer than any ordinary number.
    const std::string zeros(100000, '0');
    struct Case {
        std::string text;
        double value;
    };
    // In the first case, 0. then 100000 zeros then 25 is 25 × 10^−100002, and e100001 lifts it to
    // 2.5. In the third, 10^100000 × 10^−100000 = 1.
    const Case cases[] = {
        {"0." + zeros + "25e100001", 2.5},
        {zeros + "1.5", 1.5},
        {"1" + zeros + "e-100000", 1},
        {"-3" + std::string(2000, '3') + "e-2000", -3.3333333333333335},
        // 2^53 + 1 lies halfway between two doubles; it rounds to even (2^53) unless a later
        // non-zero digit lifts it.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993." + std::string(5000, '0') + "1", 9007199254740994.0},
        {"0." + zeros + "1e-300", 0},
        {"1" + zeros, 0}, // overflows
    };
    for (const Case& c : cases) {
        double v = -1;
        const NumberParse r = parseDecimal(c.text, v);
        // A 0 expectation on a text starting with '1' marks an overflow case. The 0.…e-300 case
        // starts with '0', so it must read as 0 with Ok.
        if (c.value == 0 && c.text[0] == '1') {
            EXPECT_EQ(r, NumberParse::Overflow);
            continue;
        }
        ASSERT_EQ(r, NumberParse::Ok) << c.text.substr(0, 40);
        EXPECT_EQ(v, c.value) << c.text.substr(0, 40);
    }
}

// Records each field as a tagged string: N with the value, O and C with their text, T with the
// text and its line, E with the line.
struct Seen {
    std::vector<std::string> items;
    TextFieldScanner::Sink sink() {
        return [this](const TextField& f) {
            switch (f.kind) {
            case TextField::Kind::Number: {
                char buf[64];
                // %g gives up to six significant digits, enough for test values such as 1000 or
                // 1.5.
                std::snprintf(buf, sizeof buf, "N%g", f.value);
                items.emplace_back(buf);
                break;
            }
            case TextField::Kind::Overflow:
                items.push_back("O" + std::string(f.text));
                break;
            case TextField::Kind::Comment:
                items.push_back("C" + std::string(f.text));
                break;
            case TextField::Kind::Note:
                items.push_back("T" + std::string(f.text) + "@" + std::to_string(f.line));
                break;
            case TextField::Kind::Empty:
                items.push_back("E@" + std::to_string(f.line));
                break;
            }
            // Returning true keeps the scanner going to the end.
            return true;
        };
    }
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    // Each item ends in '|', so a scan with no fields gives the empty string.
    for (const auto& x : v) s += x + "|";
    return s;
}

TEST(TextFieldScanner, SplitsAndClassifiesFieldsAsAUserExpects) {
    struct Case {
        const char* text;
        const char* fields;
    };
    // Lines count from 1, and CR, CR LF and LF each end a line. Empty fields and blank lines yield
    // nothing. A doubled quote inside quotes is one quote, and a line end closes an unfinished
    // quote.
    const Case cases[] = {
        {"1000\r\n1\r\n2\r\n", "N1000|N1|N2|"},
        {"1000\n1,2\n3 , 4\n", "N1000|N1|N2|N3|N4|"},
        {"1,,2,\n\n\n3", "N1|N2|N3|"},                      // empty fields and blank lines
        {"1\t2\n3 4  5\n", "N1|N2|N3|N4|N5|"},              // blanks or tabs between numbers
        {"TIME ChA_REAL[V]\n1", "TTIME ChA_REAL[V]@1|N1|"}, // a heading stays one text
        {"rate 1000\n", "Trate 1000@1|"},                   // a word makes it all text
        {"//sampling[Hz]\n// a\n1", "C//sampling[Hz]|C// a|N1|"},
        {"\"a, b\",\"1.5\",\"say \"\"hi\"\"\"\n", "Ta, b@1|N1.5|Tsay \"hi\"@1|"},
        {"\"open quote\n2", "Topen quote@1|N2|"},
        {"\xEF\xBB\xBF"
         "1000\n",
         "N1000|"},                           // UTF-8 byte order mark
        {"a\rb\r\n c \n", "Ta@1|Tb@2|Tc@3|"}, // CR, CR LF and LF line ends
        {"1e999,nan,inf", "O1e999|Tnan@1|Tinf@1|"},
        {"1 1e999", "N1|O1e999|"},
        {"", ""},
        {"1\r \n2", "N1|N2|"},
        {"\"a\r\"b\"\nc", "Ta@1|Tb@2|Tc@3|"},
        {"\xEF\xBB"
         "1",
         "T\xEF\xBB"
         "1@1|"}, // half a byte order mark is text
    };
    for (const Case& c : cases) {
        Seen seen;
        TextFieldScanner scanner;
        EXPECT_TRUE(scanner.scanAll(c.text, seen.sink()));
        EXPECT_EQ(joined(seen.items), c.fields) << c.text;
    }
}

TEST(TextFieldScanner, PiecesCutAnywhereGiveTheSameFields) {
    const std::string cases[] = {
        "\xEF\xBB\xBF"
        "TAVO\r\n//x\r\n1000\r\n1,2\r\n\"q,r\"\r\n3\r4\r\n5,6,7,8\n9 10\n",
        "1000\r2\r3\r\r4",
        "1000,1,22,333,4444,55555,-6.5,7e1,8",
        "\"say \"\"hi\"\"\" x,1 2 3e999 4,note 5\r\n",
    };
    for (const std::string& text : cases) {
        Seen whole;
        TextFieldScanner a;
        a.scanAll(text, whole.sink());
        // Every piece size from 1 byte to the whole text is tried. The scanner must carry a split
        // byte order mark, CR LF, quote or number across piece bounds and give the same fields
        // after finish.
        for (std::size_t piece = 1; piece <= text.size(); ++piece) {
            Seen parts;
            TextFieldScanner b;
            for (std::size_t pos = 0; pos < text.size(); pos += piece)
                b.scan(std::string_view(text).substr(pos, piece), parts.sink());
            b.finish(parts.sink());
            EXPECT_EQ(joined(parts.items), joined(whole.items)) << "piece " << piece;
        }
    }
}

// Lines of any length: a note keeps only its beginning, a line of blank-separated numbers
// gives them all, and one word anywhere in it makes it a note.
TEST(TextFieldScanner, LongLinesOfEveryShape) {
    struct Case {
        std::string text;
        std::size_t numbers;
        std::size_t notes;
        bool truncated;
    };
    std::string numbers;
    // 100000 one-digit numbers, separated in turn by a space and a tab.
    for (int i = 0; i < 100000; ++i) numbers += std::to_string(i % 7) + (i % 2 ? "\t" : " ");
    // 3000000 sevens make one number too large for a double, counted as neither number nor note,
    // and a comment of any length gives neither. Exactly kKeptText letters followed by blanks fill
    // the kept text without counting as truncated.
    const Case cases[] = {
        {std::string(3000000, 'x'), 0, 1, true},
        {std::string(3000000, '7'), 0, 0, false}, // one number too large for a double
        {numbers, 100000, 0, false},
        {numbers + "word", 0, 1, true},
        {"word " + numbers, 0, 1, true},
        {"//" + std::string(3000000, ' ') + "x", 0, 0, false},
        {std::string(TextFieldScanner::kKeptText, 'y') + std::string(100000, ' '), 0, 1, false},
    };
    for (const Case& c : cases) {
        std::size_t gotNumbers = 0, gotNotes = 0;
        bool truncated = false;
        TextFieldScanner scanner;
        scanner.scanAll(c.text, [&](const TextField& f) {
            if (f.kind == TextField::Kind::Number) ++gotNumbers;
            if (f.kind == TextField::Kind::Note) {
                ++gotNotes;
                // truncated keeps the flag of the last note seen; each case expects at most one
                // note.
                truncated = f.truncated;
                EXPECT_LE(f.text.size(), TextFieldScanner::kKeptText);
                // A kept note must start with the same four characters as the line.
                EXPECT_EQ(f.text.substr(0, 4), std::string_view(c.text).substr(0, 4));
            }
            return true;
        });
        EXPECT_EQ(gotNumbers, c.numbers) << c.text.substr(0, 20);
        EXPECT_EQ(gotNotes, c.notes) << c.text.substr(0, 20);
        EXPECT_EQ(truncated, c.truncated) << c.text.substr(0, 20);
    }
}

TEST(TextFieldScanner, ByteOrderMarkAfterAnEmptyFirstPieceIsStillSkipped) {
    Seen seen;
    TextFieldScanner scanner;
    // An empty first piece must not spoil byte order mark detection, and a mark split over two
    // pieces is still skipped.
    scanner.scan("", seen.sink());
    scanner.scan("\xEF", seen.sink());
    scanner.scan("\xBB\xBF"
                 "1000\n",
                 seen.sink());
    EXPECT_EQ(joined(seen.items), "N1000|");
}

TEST(TextFieldScanner, StopsWhenTheSinkHasEnough) {
    int taken = 0;
    TextFieldScanner scanner;
    // The sink accepts two fields and returns false on the third.
    auto sink = [&](const TextField&) { return ++taken < 3; };
    EXPECT_FALSE(scanner.scan("1,2,3,4,5", sink));
    EXPECT_FALSE(scanner.scan("6,7", sink));
    EXPECT_FALSE(scanner.finish(sink));
    // After the stop, neither scan nor finish calls the sink again, so taken stays 3.
    EXPECT_EQ(taken, 3);
}

} // namespace
} // namespace tavo::test
