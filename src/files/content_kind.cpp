#include "files/content_kind.h"

#include <algorithm>
#include <cctype>

namespace tavo {

namespace {

bool opensWith(std::span<const std::uint8_t> head, std::initializer_list<std::uint8_t> bytes) {
    return head.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), head.begin());
}

// Text in UTF-16 without a byte order mark: plain letters and digits leave a zero byte in
// every second position, and nearly always on the same side.
bool looksLikeUtf16(std::span<const std::uint8_t> head) {
    const std::size_t pairs = head.size() / 2;
    if (pairs < 2) return false;
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
        zeroEven += head[i] == 0 && head[i + 1] != 0;
        zeroOdd += head[i] != 0 && head[i + 1] == 0;
    }
    const std::size_t most = std::max(zeroEven, zeroOdd);
    return most * 4 >= pairs * 3 && std::min(zeroEven, zeroOdd) * 16 <= most;
}

// Control characters that no text data file holds: a zero byte anywhere, or more than a few
// others beyond tab, line ends, form feed and the old end-of-file mark.
bool looksBinary(std::span<const std::uint8_t> head) {
    std::size_t controls = 0;
    for (const std::uint8_t c : head) {
        if (c == 0) return true;
        const bool allowed =
            c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x1A || c == 0x1B;
        if ((c < 0x20 && !allowed) || c == 0x7F) ++controls;
    }
    return controls * 32 > head.size();
}

} // namespace

bool startsAsRiff(std::span<const std::uint8_t> head) {
    return opensWith(head, {'R', 'I', 'F', 'F'});
}

bool namedWave(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav";
}

ContentKind contentKind(std::span<const std::uint8_t> head, const std::string& name) {
    if (startsAsRiff(head) || namedWave(name)) return ContentKind::Wave;
    // The UTF-32 marks first: the little-endian one begins like UTF-16's.
    if (opensWith(head, {0xFF, 0xFE, 0, 0}) || opensWith(head, {0, 0, 0xFE, 0xFF}))
        return ContentKind::Utf32Text;
    if (opensWith(head, {0xFF, 0xFE}) || opensWith(head, {0xFE, 0xFF}) || looksLikeUtf16(head))
        return ContentKind::Utf16Text;
    if (looksBinary(head)) return ContentKind::Binary;
    return ContentKind::Text;
}

} // namespace tavo
