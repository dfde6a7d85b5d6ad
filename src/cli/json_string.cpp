#include "cli/json_string.h"

#include <cstdio>

namespace tavo::cli {

namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
    const unsigned char b = byte(i);
    std::size_t length = 0;
    // E0 narrows the second byte to A0–BF (no overlong), ED to 80–9F (no surrogates), F0 to 90–BF
    // and F4 to 80–8F (nothing past U+10FFFF). Leads C0, C1, F5–FF and bare continuation bytes
    // give 0.
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string counts as malformed.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t j = 2; j < length; ++j)
        if (byte(i + j) < 0x80 || byte(i + j) > 0xBF) return 0;
    return length;
}

} // namespace

std::string jsonString(std::string_view bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            out += escape;
        } else if (b >= 0x80) {
            const std::size_t length = utf8Length(bytes, i);
            // Only the lead byte is replaced, so the truncated "\xE2\x82" yields two U+FFFD.
            if (length == 0) {
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(bytes.substr(i, length));
            i += length;
            continue;
        } else {
            out += static_cast<char>(b);
        }
        ++i;
    }
    return out + '"';
}

} // namespace tavo::cli
