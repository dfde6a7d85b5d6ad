// The lines of a text data file as the pair reader and the column survey see them: how many
// numbers each holds and whether something else stands among them.
#include "files/text_format.h"
#include "files/text_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tavo::test {
namespace {

struct Shape {
    std::int64_t line;
    long long numbers, others;
    bool operator==(const Shape&) const = default;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << "line " << s.line << ": " << s.numbers << " numbers, " << s.others << " others";
}

std::vector<Shape> shapes(std::string_view text) {
    std::vector<Shape> out;
    TextFieldScanner scanner;
    scanner.reportEmptyFields(true);
    TextLineCutter cutter;
    auto keep = [&out](const TextLine& l) { out.push_back({l.line, l.numbers, l.others}); };
    scanner.scanAll(text, [&](const TextField& f) {
        if (const auto ended = cutter.put(f)) keep(*ended);
        return true;
    });
    if (const auto last = cutter.finish()) keep(*last);
    return out;
}

struct Case {
    const char* what;
    const char* text;
    std::vector<Shape> lines;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

const Case kCases[] = {
    {"pairs, CR LF", "1,2\r\n3,4\r\n", {{1, 2, 0}, {2, 2, 0}, {3, 0, 0}}},
    {"pairs, LF, no last line end", "1,2\n3,4", {{1, 2, 0}, {2, 2, 0}}},
    {"a closing comma is no field", "1,2,\r\n", {{1, 2, 0}, {2, 0, 0}}},
    {"a missing first value", ",2\n", {{1, 1, 1}, {2, 0, 0}}},
    {"a missing middle value", "1,,2\n", {{1, 2, 1}, {2, 0, 0}}},
    {"nan among numbers", "1,nan\n", {{1, 1, 1}, {2, 0, 0}}},
    {"a comment beside numbers", "1,2,//note\n", {{1, 2, 0}, {2, 0, 0}}},
    {"blank-separated numbers", "1 2\t3\n", {{1, 3, 0}, {2, 0, 0}}},
    {"decimal commas", "0,5\t-1,25\n", {{1, 4, 0}, {2, 0, 0}}},
    {"blank lines", "1\n\n  \n2\n", {{1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 0, 0}}},
    {"a quoted empty field", "\"\",2\n", {{1, 1, 1}, {2, 0, 0}}},
    {"a note line", "ChA,ChB\n", {{1, 0, 2}, {2, 0, 0}}},
};

class TextLines : public ::testing::TestWithParam<Case> {};

TEST_P(TextLines, CountNumbersAndWhatStandsAmongThem) {
    EXPECT_EQ(shapes(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextLines, ::testing::ValuesIn(kCases));

// Readers that do not ask for empty fields see the same fields as ever.
TEST(TextLinesEmptyFields, OnlyReportedWhenAskedFor) {
    const std::string_view text = "1,,2\r\n\r\n,3,\r\n";
    for (const bool report : {false, true}) {
        TextFieldScanner scanner;
        scanner.reportEmptyFields(report);
        std::vector<double> numbers;
        int empty = 0;
        scanner.scanAll(text, [&](const TextField& f) {
            if (f.kind == TextField::Kind::Number) numbers.push_back(f.value);
            if (f.kind == TextField::Kind::Empty) ++empty;
            return true;
        });
        EXPECT_EQ(numbers, (std::vector<double>{1, 2, 3}));
        // ",," ; the blank line ; ",3" ; "3," ; and the line after the last line end.
        EXPECT_EQ(empty, report ? 5 : 0);
    }
}

} // namespace
} // namespace tavo::test
