// Replays the fuzzers' seed corpus through the parsers in the normal test build, so that the
// sanitizer build checks every seed too.
#include "files/text_encoding.h"
#include "files/text_format.h"
#include "files/wave_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavo::test {
namespace {

// Finds the seeds from this source file's own path: three parent_path steps up from the test file
// reach the top of the tree, then fuzz/corpus/<kind>. directory_iterator throws on a missing
// folder, so a moved corpus fails the test; the order of the files is unspecified.
std::vector<std::filesystem::path> corpus(const char* kind) {
    std::vector<std::filesystem::path> files;
    const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                     "fuzz" / "corpus" / kind;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

// Whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CorpusReplay, TextSeedsGiveFiniteNumbersAndReadableNotes) {
    const auto files = corpus("text");
    // Without this, an empty folder would let the loop pass having checked nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& p : files) {
        const auto bytes = bytesOf(p);
        const std::string text(bytes.begin(), bytes.end());
        int numbers = 0;
        TextFieldScanner scanner;
        // Returning true keeps the scan going through every field; each number must be finite and
        // each note, after displayText, valid UTF-8.
        scanner.scanAll(text, [&](const TextField& f) {
            if (f.kind == TextField::Kind::Number) {
                EXPECT_TRUE(std::isfinite(f.value)) << p;
                ++numbers;
            }
            if (f.kind == TextField::Kind::Note) {
                EXPECT_TRUE(isUtf8(displayText(f.text))) << p;
            }
            return true;
        });
        if (p.filename() == "one_channel.txt") {
            EXPECT_EQ(numbers, 21);
        }
    }
}

TEST(CorpusReplay, WaveSeedsParseOrAreRefused) {
    const auto files = corpus("wave");
    ASSERT_FALSE(files.empty());
    for (const auto& p : files) {
        const auto bytes = bytesOf(p);
        MemoryBytes src(bytes);
        // An empty span asks for nothing and gets 0 both at the start and 5 bytes past the end.
        EXPECT_EQ(src.readAt(0, {}), 0u); // nothing asked, nothing copied
        EXPECT_EQ(src.readAt(bytes.size() + 5, {}), 0u);
        WaveInfo info;
        const WaveParse parsed = parseWave(src, info);
        const std::string name = p.filename().string();
        // Every wave seed except float.wav must parse, and float.wav must be refused.
        EXPECT_EQ(parsed == WaveParse::Ok, name != "float.wav") << name;
        if (parsed != WaveParse::Ok) continue;
        // The data region must lie inside the file before decodeWave reads from dataOffset.
        ASSERT_LE(info.dataOffset + info.dataBytes, bytes.size()) << name;
        std::vector<double> a(static_cast<std::size_t>(info.points)),
            b(static_cast<std::size_t>(info.points));
        decodeWave(std::span(bytes).subspan(static_cast<std::size_t>(info.dataOffset)), info.points,
                   info, a.data(), b.data());
        // Each decoded value in a must lie in [-1, 1).
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_GE(a[i], -1);
            EXPECT_LT(a[i], 1);
        }
        // Two seeds pin their point counts: cut_recording.wav gives 2, list_before_data.wav gives
        // 5.
        if (name == "cut_recording.wav") {
            EXPECT_EQ(info.points, 2);
        }
        if (name == "list_before_data.wav") {
            EXPECT_EQ(info.points, 5);
        }
    }
}

} // namespace
} // namespace tavo::test
