/*
 * Turns the raw bytes of a data file's text into UTF-8 for display. Bytes that already validate as
 * UTF-8 are returned as they are; otherwise they go through iconv from CP932, and if that fails or
 * gives invalid UTF-8, each byte is widened as Latin-1. The prefix variant also drops a character
 * split at the very end instead of falling back.
 */
#include "files/text_encoding.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>

namespace tavo {

// Rebuilds each code point from its lead and continuation bytes. For E3 81 82 it builds 3, then
// 0xC1, then 0x3042, which passes the range checks. Lead bytes C0, C1 and F5 to FF fail at once,
// as does a sequence running past the end.
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= len; ++k) {
            if (i + k >= n) return false;
            const auto cc = static_cast<std::uint8_t>(bytes[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF.
        if ((len == 2 && cp < 0x800) || (len == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len + 1;
    }
    return true;
}

namespace {

struct IconvCloser {
    // Deleter for the unique_ptr guard, so the iconv descriptor is closed on every return path.
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// cut: bytes are the beginning of a longer text, so a character cut in two at the end is
// dropped rather than failing the whole conversion.
bool fromShiftJis(std::string_view bytes, std::string& out, bool cut) {
    const iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    const std::unique_ptr<void, IconvCloser> guard(cd);
    std::string in(bytes);
    // Room for three output bytes per input byte plus four; the unused tail is trimmed once iconv
    // returns.
    out.assign(bytes.size() * 3 + 4, '\0');
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    errno = 0;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) &&
        !(cut && errno == EINVAL))
        return false;
    out.resize(out.size() - dstLeft);
    return true;
}

std::string decodeText(std::string_view bytes, bool cut) {
    if (isUtf8(bytes)) return std::string(bytes);
    if (cut) {
        // A UTF-8 character cut in two: at most three bytes of it remain.
        for (std::size_t drop = 1; drop <= 3 && drop < bytes.size(); ++drop) {
            const std::string_view head = bytes.substr(0, bytes.size() - drop);
            // The first dropped byte must be a lead byte. For "a" E3 81, dropping one leaves 81 in
            // front, while dropping two finds E3 and returns "a".
            if (static_cast<std::uint8_t>(bytes[head.size()]) >= 0xC0 && isUtf8(head))
                return std::string(head);
        }
    }
    std::string out;
    if (fromShiftJis(bytes, out, cut) && isUtf8(out)) return out;
    out.clear();
    for (const char ch : bytes) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Latin-1 to UTF-8: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::string displayText(std::string_view bytes) {
    return decodeText(bytes, false);
}

std::string displayTextPrefix(std::string_view bytes) {
    return decodeText(bytes, true);
}

} // namespace tavo
