/*
 * Matches a file name against a ';'-separated list of wildcard patterns without regard to case.
 * Each piece is trimmed of spaces, and any empty piece is skipped. The remaining pieces are tried
 * in turn by a backtracking matcher that remembers only the last '*'.
 */
#include "files/name_pattern.h"

#include <cctype>
#include <cstddef>

namespace tavo {

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Iterative wildcard match: on a mismatch, retry from the last "*" one character later.
bool matchOne(std::string_view name, std::string_view pat) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            // Remember where the star and the name stood; the star first matches nothing.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // The last star takes one more name character and matching resumes after it. For
            // "a.txt" against "*.txt", 'a' fails against '.', so n becomes 1 and the rest matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // Trailing stars match the empty rest of the name.
    return p == pat.size();
}

} // namespace

bool matchesPattern(std::string_view name, std::string_view patterns) {
    std::size_t start = 0;
    // The <= lets a trailing ';' or an empty list give one last empty piece, which is skipped.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        // "*.*" has always meant every file, names without a dot included.
        if (one == "*.*") one = "*";
        if (!one.empty() && matchOne(name, one)) return true;
        start = end + 1;
    }
    return false;
}

} // namespace tavo
