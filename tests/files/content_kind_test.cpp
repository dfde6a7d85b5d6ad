// Telling a data file's kind from its first bytes and its name.
#include "files/content_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

// One table row: name becomes the test's suffix through the lambda at the end of the
// instantiation, bytes are the head of the file, file the name passed with it, kind the expected
// result.
struct Sample {
    const char* name;
    std::string bytes;
    std::string file;
    ContentKind kind;
};

// Shows the string's bytes as unsigned without copying, so the span is only valid while s lives;
// here s is the row from GetParam(), which lasts the whole test.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class ContentKinds : public ::testing::TestWithParam<Sample> {};

TEST_P(ContentKinds, FromTheFirstBytes) {
    EXPECT_EQ(contentKind(bytesOf(GetParam().bytes), GetParam().file), GetParam().kind);
}

// The rows give Wave for a RIFF head under a .txt name and for text under a .WAV name. Empty input
// counts as Text, a single zero byte after text lines makes Binary, and zeros at alternate places
// make Utf16Text even without a mark. Rows holding zero bytes pass an explicit length, since a
// char literal would stop at the first zero, and literals are split after escapes so that
// following digits are not read into the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentKinds,
    ::testing::Values(
        Sample{"RiffNamedTxt", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), "a.txt",
               ContentKind::Wave},
        Sample{"TextNamedWav", "1000\n0.5\n", "a.WAV", ContentKind::Wave},
        Sample{"Text", "TAVO\r\n//sampling[Hz]\r\n1000\r\n0.5\r\n", "a.txt", ContentKind::Text},
        Sample{"ShiftJisText", "\x83\x65\x83\x58\x83\x67\r\n1000\r\n", "a.txt", ContentKind::Text},
        Sample{"Utf8WithMark",
               "\xEF\xBB\xBF"
               "1000\n",
               "a.txt", ContentKind::Text},
        Sample{"Empty", "", "a.txt", ContentKind::Text},
        Sample{"Utf16LittleEndian",
               std::string("\xFF\xFE"
                           "1\0"
                           "0\0",
                           6),
               "a.txt", ContentKind::Utf16Text},
        Sample{"Utf16BigEndian",
               std::string("\xFE\xFF\0"
                           "1\0"
                           "0",
                           6),
               "a.txt", ContentKind::Utf16Text},
        Sample{"Utf16NoMark",
               std::string("1\0"
                           "0\0"
                           "0\0"
                           "0\0"
                           "\n\0"
                           "5\0",
                           12),
               "a.txt", ContentKind::Utf16Text},
        Sample{"Utf32LittleEndian",
               std::string("\xFF\xFE\0\0"
                           "1\0\0\0",
                           8),
               "a.txt", ContentKind::Utf32Text},
        Sample{"ZeroByte", std::string("1000\n\0\n", 7), "a.txt", ContentKind::Binary},
        Sample{"ManyControls", "\x01\x02\x03\x04 1000", "a.txt", ContentKind::Binary}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo
