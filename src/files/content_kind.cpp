#include "files/content_kind.h"

#include "files/sound_file.h"

#include <algorithm>
#include <cctype>
#include <string>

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

bool tagAt(std::span<const std::uint8_t> head, std::size_t at, const char* tag) {
    const std::size_t n = std::char_traits<char>::length(tag);
    return head.size() >= at + n &&
           std::equal(tag, tag + n, head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

// The opening tags of the other sound files libsndfile reads: FLAC, CAF, Ogg, RF64, big-endian
// RIFF, Sony Wave64, Sun AU (either byte order), NIST SPHERE, Creative VOC, AVR, PVF,
// FastTracker XI, MATLAB 5, Ensoniq PAF, Psion WVE, the IFF forms (AIFF, AIFF-C, Amiga
// 8SVX and 16SV: the form type too, so a text that begins with "FORM" stays text) and MP3 with
// its ID3 tag (a binary version byte after it).
bool startsAsSound(std::span<const std::uint8_t> head) {
    for (const char* tag :
         {"fLaC", "caff", "OggS", "RF64", "RIFX", "riff", ".snd", "dns.", "NIST_1A\n",
          "Creative Voice File", "2BIT", "PVF1\n", "Extended Instrument: ", "MATLAB 5.0 MAT-file",
          " paf", "fap ", "ALawSoundFile**"})
        if (tagAt(head, 0, tag)) return true;
    if (tagAt(head, 0, "FORM"))
        for (const char* form : {"AIFF", "AIFC", "8SVX", "16SV"})
            if (tagAt(head, 8, form)) return true;
    return tagAt(head, 0, "ID3") && head.size() > 3 && head[3] < 0x10;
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
    // The other sound files go the WAVE reader's way, which hands them to libsndfile.
    if (startsAsSound(head) || soundFileName(name)) return ContentKind::Wave;
    // The UTF-32 marks first: the little-endian one begins like UTF-16's.
    if (opensWith(head, {0xFF, 0xFE, 0, 0}) || opensWith(head, {0, 0, 0xFE, 0xFF}))
        return ContentKind::Utf32Text;
    if (opensWith(head, {0xFF, 0xFE}) || opensWith(head, {0xFE, 0xFF}) || looksLikeUtf16(head))
        return ContentKind::Utf16Text;
    if (looksBinary(head)) return ContentKind::Binary;
    return ContentKind::Text;
}

} // namespace tavo
