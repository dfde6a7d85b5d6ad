// File names go into the readings' JSON as strings: escaped where JSON needs it, and kept
// valid UTF-8 whatever bytes the name holds.
#include "cli/json_string.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

// Each case pairs raw bytes with the exact JSON string, quotes included, that jsonString must
// return.
struct Escape {
    const char* name;
    std::string bytes, json;
};
// Only the case's name is printed in failure messages, not the raw bytes.
void PrintTo(const Escape& c, std::ostream* os) {
    *os << c.name;
}

class JsonString : public ::testing::TestWithParam<Escape> {};

TEST_P(JsonString, IsValidJsonForAnyBytes) {
    EXPECT_EQ(cli::jsonString(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonString,
    ::testing::Values(
        Escape{"Plain", "rec 1.wav", "\"rec 1.wav\""},
        Escape{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        Escape{"ControlCharacters", std::string("a\nb\tc\x01", 6) + std::string(1, '\0'),
               "\"a\\u000ab\\u0009c\\u0001\\u0000\""},
        Escape{"Utf8KeptAsItIs", "録音 ü €.wav", "\"録音 ü €.wav\""},
        Escape{"FourByteUtf8", "\xF0\x9F\x8E\xB5", "\"\xF0\x9F\x8E\xB5\""},
        Escape{"Latin1ByteReplaced", "caf\xE9.wav", "\"caf\\ufffd.wav\""},
        Escape{"OverlongFormReplaced", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
        Escape{"SurrogateReplaced", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        Escape{"CutSequenceReplaced", "a\xE3\x81", "\"a\\ufffd\\ufffd\""},
        Escape{"AboveUnicodeReplaced", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
