/*
 * Parses a tab-separated translation table into entries and matches text against them. The
 * constructor splits each Japanese text into fixed parts around marks %1 … %9. It files entries
 * that hold a line break among the whole texts and the rest among single lines. It then sorts each
 * list so that exact texts come before patterns, and longer fixed text before shorter.
 * translateLine and translateWhole try entries in that order through match, which captures the
 * pieces and puts them into the English text by number; translate applies translateLine line by
 * line.
 */
#include "core/text_table.h"

#include <algorithm>

namespace tavo {

namespace {

// text with every "\n" written out (backslash, n) turned into a line break.
std::string lineBreaks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash not followed by n, or one at the very end, is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

TextTable::TextTable(std::string_view tableText) {
    std::size_t start = 0;
    while (start < tableText.size()) {
        std::size_t end = tableText.find('\n', start);
        if (end == std::string_view::npos) end = tableText.size();
        std::string_view line = tableText.substr(start, end - start);
        // start moves past the newline before any skip, so blank and comment lines still advance
        // the loop.
        start = end + 1;
        // A trailing carriage return is dropped, so a table with CRLF line ends parses the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        // A line without a tab, or with an empty Japanese side, is ignored.
        if (tab == 0 || tab == std::string_view::npos) continue;
        Entry e;
        e.japanese = lineBreaks(line.substr(0, tab));
        // Everything after the first tab is the English text, further tabs included.
        e.english = std::string(line.substr(tab + 1));
        // Pieces %1 … %9, in any order.
        std::size_t from = 0;
        for (std::size_t at = e.japanese.find('%');
             at != std::string::npos && at + 1 < e.japanese.size();
             at = e.japanese.find('%', at + 1)) {
            const char digit = e.japanese[at + 1];
            // A % not followed by 1 … 9 stays ordinary text, and the search resumes at the next
            // character.
            if (digit < '1' || digit > '9') continue;
            // Example: for A%1B%2C, fixed becomes A, B, C and pieces becomes 1, 2.
            e.fixed.push_back(e.japanese.substr(from, at - from));
            e.pieces.push_back(digit - '0');
            from = at + 2;
        }
        // An entry without pieces stays an exact-text entry and leaves fixed empty.
        if (!e.pieces.empty()) {
            e.pattern = true;
            e.fixed.push_back(e.japanese.substr(from));
        }
        (e.japanese.find('\n') == std::string::npos ? entries_ : wholes_).push_back(std::move(e));
    }
    // Exact entries sort ahead of patterns; within each kind the entry with more fixed text comes
    // first, and stable_sort keeps table order for ties.
    const auto longestFirst = [](const Entry& a, const Entry& b) {
        if (a.pattern != b.pattern) return !a.pattern;
        return a.fixedLength() > b.fixedLength();
    };
    std::stable_sort(entries_.begin(), entries_.end(), longestFirst);
    std::stable_sort(wholes_.begin(), wholes_.end(), longestFirst);
}

std::size_t TextTable::Entry::fixedLength() const {
    // An exact entry counts its whole Japanese text as fixed.
    if (!pattern) return japanese.size();
    std::size_t n = 0;
    for (const std::string& f : fixed) n += f.size();
    return n;
}

bool TextTable::match(const Entry& e, std::string_view text, std::string& english) {
    if (!e.pattern) {
        if (text != e.japanese) return false;
        english = e.english;
        return true;
    }
    // The fixed texts in their order, each piece the shortest stretch (at least one byte)
    // before the next fixed text, the last one reaching to the last fixed text at the end.
    const std::string& first = e.fixed.front();
    const std::string& last = e.fixed.back();
    // Each piece needs at least one byte, so the text must be longer than the fixed text: A%1B has
    // fixedLength 2 and rejects AB.
    if (text.size() <= e.fixedLength() || !text.starts_with(first) || !text.ends_with(last))
        return false;
    const std::size_t end = text.size() - last.size();
    std::size_t at = first.size();
    std::vector<std::string_view> found;
    for (std::size_t i = 1; i + 1 < e.fixed.size(); ++i) {
        // Searching from at + 1 leaves the current piece at least one byte.
        const std::size_t next = text.find(e.fixed[i], at + 1);
        // A middle fixed text must end before the last fixed text begins, or the last piece would
        // overlap it.
        if (next == std::string_view::npos || next + e.fixed[i].size() > end) return false;
        found.push_back(text.substr(at, next - at));
        at = next + e.fixed[i].size();
    }
    // The last piece also needs at least one byte.
    if (end <= at) return false;
    found.push_back(text.substr(at, end - at));
    // english changes only once the match has succeeded, so a failed match leaves it as it was.
    english.clear();
    for (std::size_t k = 0; k < e.english.size(); ++k) {
        const char c = e.english[k];
        if (c == '%' && k + 1 < e.english.size() && e.english[k + 1] >= '1' &&
            e.english[k + 1] <= '9') {
            // Each %n in the English text takes the piece numbered n; a number that no piece has
            // inserts nothing.
            const int number = e.english[++k] - '0';
            for (std::size_t i = 0; i < e.pieces.size(); ++i)
                if (e.pieces[i] == number) {
                    english += found[i];
                    break;
                }
        } else {
            english += c;
        }
    }
    return true;
}

bool TextTable::translateLine(std::string_view line, std::string& english) const {
    for (const Entry& e : entries_)
        if (match(e, line, english)) return true;
    // When no entry matches, the line passes through unchanged.
    english = std::string(line);
    return false;
}

std::string TextTable::translate(std::string_view text) const {
    std::string out;
    std::size_t start = 0;
    // An empty text still runs once and gives an empty result, and a trailing newline yields a
    // final empty line.
    while (true) {
        std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) end = text.size();
        std::string english;
        translateLine(text.substr(start, end - start), english);
        out += english;
        if (lastLine) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// Unlike translateLine, a failure leaves english untouched.
bool TextTable::translateWhole(std::string_view text, std::string& english) const {
    for (const Entry& e : wholes_)
        if (match(e, text, english)) return true;
    return false;
}

// Single lines come first, then whole texts, each in sorted order rather than table order.
std::vector<std::string> TextTable::japaneseTexts() const {
    std::vector<std::string> texts;
    for (const Entry& e : entries_) texts.push_back(e.japanese);
    for (const Entry& e : wholes_) texts.push_back(e.japanese);
    return texts;
}

} // namespace tavo
