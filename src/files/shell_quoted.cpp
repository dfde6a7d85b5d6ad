#include "files/shell_quoted.h"

#include <cstdint>
#include <vector>

namespace tavo {

namespace {

// One character of the name: its bytes, and whether a terminal shows it as a glyph.
struct Piece {
    std::string_view bytes;
    bool shown = true;
};

// The code point of a well-formed UTF-8 sequence of len bytes at s, or -1 for an overlong
// form, a surrogate or a value beyond U+10FFFF.
long decoded(std::string_view s, std::size_t len) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    long c = byte(0) & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < len; ++i) c = (c << 6) | (byte(i) & 0x3F);
    const long least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
    return c;
}

// Characters that are controls, line or paragraph separators or noncharacters.
bool hidden(long c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 ||
           (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The name cut into characters; each byte of a malformed sequence is a hidden piece of its
// own.
std::vector<Piece> piecesOf(std::string_view name) {
    std::vector<Piece> pieces;
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const std::size_t len = lead < 0x80             ? 1
                                : (lead & 0xE0) == 0xC0 ? 2
                                : (lead & 0xF0) == 0xE0 ? 3
                                : (lead & 0xF8) == 0xF0 ? 4
                                                        : 0;
        bool whole = len > 0 && at + len <= name.size();
        for (std::size_t i = 1; whole && i < len; ++i)
            whole = (static_cast<unsigned char>(name[at + i]) & 0xC0) == 0x80;
        const long c = !whole ? -1 : len == 1 ? lead : decoded(name.substr(at, len), len);
        if (c < 0) {
            pieces.push_back({name.substr(at, 1), false});
            ++at;
            continue;
        }
        pieces.push_back({name.substr(at, len), !hidden(c)});
        at += len;
    }
    return pieces;
}

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// A shown ASCII character at place `at` of a name of `count` characters: whether the shell
// would take it otherwise than literally, and whether it reads the same between double quotes
// as outside them.
struct Ascii {
    bool special = false, plainInDoubleQuotes = false;
};

Ascii ascii(char c, std::size_t at, std::size_t count) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        isOneOf(c, "%+,-./:@]_"))
        return {false, true};
    if (c == ' ' || c == '\'') return {true, true};
    // A comment or the home folder at the start only; a brace alone is a word of its own.
    if (c == '#' || c == '~') return {at == 0, at == 0};
    if (c == '{' || c == '}') return {count == 1, count == 1};
    return {isOneOf(c, "!\"$&()*;<=>?[\\^`|"), false};
}

// The escape of one byte within $'…'.
std::string escaped(unsigned char b) {
    switch (b) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        return {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
                static_cast<char>('0' + (b & 7))};
    }
}

} // namespace

std::string shellQuoted(std::string_view name) {
    if (name.empty()) return "''";
    const std::vector<Piece> pieces = piecesOf(name);
    bool quote = false, doubleQuotes = true, singleQuote = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (!p.shown) {
            quote = true;
            doubleQuotes = false;
            continue;
        }
        if (p.bytes.size() > 1) continue; // a character beyond ASCII, taken literally
        const Ascii a = ascii(p.bytes[0], i, pieces.size());
        quote = quote || a.special;
        doubleQuotes = doubleQuotes && a.plainInDoubleQuotes;
        singleQuote = singleQuote || p.bytes[0] == '\'';
    }
    if (!quote) return std::string(name);
    if (singleQuote && doubleQuotes) return "\"" + std::string(name) + "\"";

    // Shown characters between single quotes (a single quote itself as \'), the others as
    // $'…' escapes.
    std::string out = "'";
    bool open = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.shown) {
            if (p.bytes == "'") {
                out += open ? "'\\''" : "\\'";
                continue;
            }
            if (!open) out += '\'';
            open = true;
            out += p.bytes;
            continue;
        }
        if (open) out += '\'';
        open = false;
        out += "$'";
        for (; i < pieces.size() && !pieces[i].shown; ++i)
            for (const char b : pieces[i].bytes) out += escaped(static_cast<unsigned char>(b));
        --i;
        out += '\'';
    }
    if (open) out += '\'';
    return out;
}

} // namespace tavo
