// The other sound files are told from text by their opening tags or their names, and go the
// WAVE reader's way.
#include "files/content_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::test {
namespace {

// Copies each char as one byte, so zero bytes inside heads built with an explicit length are kept.
std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The cases cover both routes. Some have a known head with a plain name, one has a sound-file name
// (in upper case) on text content, and some are text that starts with a tag's first letters but
// not its later bytes.
TEST(SoundContentKind, TagsAndNamesOfSoundFiles) {
    struct Case {
        const char* what;
        std::string head;
        const char* name;
        ContentKind kind;
    };
    // std::string(literal, n) keeps the embedded zero bytes that a plain literal would end at.
    const Case cases[] = {
        {"FLAC", std::string("fLaC\0\0\0\x22", 8), "take", ContentKind::Wave},
        {"AIFF", std::string("FORM\0\0\x10\0AIFFCOMM", 16), "take", ContentKind::Wave},
        {"CAF", std::string("caff\0\1\0\0", 8), "take", ContentKind::Wave},
        {"Ogg", std::string("OggS\0\2", 6), "take", ContentKind::Wave},
        {"MP3 with its tag", std::string("ID3\4\0\0", 6), "take", ContentKind::Wave},
        {"a FLAC name", "1000\n1\n2\n", "notes.FLAC", ContentKind::Wave},
        {"text that begins with FORM", "FORM 12 of the bench\n1000\n1\n", "f.txt",
         ContentKind::Text},
        {"text that begins with ID3", "ID3 probe\n1000\n1\n", "id.txt", ContentKind::Text},
        {"plain text", "1000\n1\n2\n", "a.txt", ContentKind::Text},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> head = bytes(c.head);
        EXPECT_EQ(contentKind(head, c.name), c.kind) << c.what;
    }
}

} // namespace
} // namespace tavo::test
