/*
 * Fills a numbered message pattern by replacing, for each piece in turn, the first place its mark
 * %n occurs.
 */
#include "core/text_pattern.h"

namespace tavo {

std::string filledPattern(std::string_view pattern, std::initializer_list<std::string> pieces) {
    std::string text(pattern);
    // Numbering starts at 1, so the first piece goes to %1.
    int n = 1;
    for (const std::string& piece : pieces) {
        const std::string mark = "%" + std::to_string(n++);
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), piece);
    }
    return text;
}

} // namespace tavo
