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
    };
    for (const Case& c : cases) {
        double v = -12345;
        EXPECT_EQ(parseDecimal(c.text, v), c.result) << c.text;
        if (c.result == NumberParse::Ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

struct Seen {
    std::vector<std::string> items;
    TextFieldScanner::Sink sink() {
        return [this](const TextField& f) {
            switch (f.kind) {
            case TextField::Kind::Number: {
                char buf[64];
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
            }
            return true;
        };
    }
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "|";
    return s;
}

TEST(TextFieldScanner, SplitsAndClassifiesFieldsAsAUserExpects) {
    struct Case {
        const char* text;
        const char* fields;
    };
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
    };
    for (const Case& c : cases) {
        Seen seen;
        TextFieldScanner scanner;
        EXPECT_TRUE(scanner.scan(c.text, seen.sink()));
        EXPECT_EQ(joined(seen.items), c.fields) << c.text;
    }
}

TEST(TextFieldScanner, PiecesCutAtFieldBoundariesGiveTheSameFields) {
    struct Case {
        std::string text;
        std::size_t longLine;
    };
    const Case cases[] = {
        {"TAVO\r\n//x\r\n1000\r\n1,2\r\n\"q,r\"\r\n3\r4\r\n5,6,7,8\n9 10\n", 1 << 20},
        {"1000\r2\r3\r\r4", 1 << 20},
        // A line too long to hold is cut at its commas.
        {"1000,1,22,333,4444,55555,-6.5,7e1,8", 4},
    };
    for (const Case& c : cases) {
        const std::string& text = c.text;
        Seen whole;
        TextFieldScanner a;
        a.scan(text, whole.sink());
        for (std::size_t piece = 1; piece <= text.size(); ++piece) {
            Seen parts;
            TextFieldScanner b;
            std::string buffer;
            for (std::size_t pos = 0; pos < text.size(); pos += piece) {
                buffer += text.substr(pos, piece);
                const std::size_t cut = fieldBoundary(buffer, c.longLine);
                b.scan(std::string_view(buffer).substr(0, cut), parts.sink());
                buffer.erase(0, cut);
            }
            b.scan(buffer, parts.sink());
            EXPECT_EQ(joined(parts.items), joined(whole.items)) << "piece " << piece;
        }
    }
}

TEST(TextFieldScanner, ByteOrderMarkAfterAnEmptyFirstPieceIsStillSkipped) {
    Seen seen;
    TextFieldScanner scanner;
    scanner.scan("", seen.sink());
    scanner.scan("\xEF\xBB\xBF"
                 "1000\n",
                 seen.sink());
    EXPECT_EQ(joined(seen.items), "N1000|");
}

TEST(TextFieldScanner, StopsWhenTheSinkHasEnough) {
    int taken = 0;
    TextFieldScanner scanner;
    EXPECT_FALSE(scanner.scan("1,2,3,4,5", [&](const TextField&) { return ++taken < 3; }));
    EXPECT_EQ(taken, 3);
}

} // namespace
} // namespace tavo::test
