/*
 * Turns the readers' two-part messages into one printed line in the chosen language, picks that
 * language from the locale variables, and fills numbered placeholders. textIn does the central
 * step: Japanese passes through with its line breaks joined by "; ", English goes through
 * englishTexts, first as a whole text and then line by line.
 */
#include "cli/program_messages.h"

#include "core/text_table.h"
#include "files/shell_quoted.h"

#include <cstdlib>
#include <string_view>

namespace tavo::cli {

namespace {

// pattern with each %1 … %9 replaced by piece(1) … piece(9).
template <typename Piece> std::string substitute(const std::string& pattern, const Piece& piece) {
    std::string out;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        // Only a % followed by a digit 1 to 9 is replaced; a % at the end or before anything else
        // is kept, so "100%" and "%0" stay as they are, and "%12" becomes piece 1 followed by "2".
        if (c == '%' && k + 1 < pattern.size() && pattern[k + 1] >= '1' && pattern[k + 1] <= '9')
            out += piece(static_cast<std::size_t>(pattern[++k] - '0'));
        else
            out += c;
    }
    return out;
}

} // namespace

Language languageFromEnvironment() {
    // The first variable that is set and not empty decides, even when it is not Japanese: LC_ALL=C
    // with LANG=ja_JP gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view v(value);
        return v.rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
    }
    return Language::English;
}

std::string fillIn(const std::string& pattern, std::initializer_list<std::string> args) {
    return substitute(pattern, [&args](std::size_t n) {
        // Placeholders beyond the arguments given become empty: fillIn("%1-%3", {"a"}) gives "a-".
        return n <= args.size() ? *(args.begin() + (n - 1)) : std::string();
    });
}

std::string textIn(const std::string& japanese, Language language) {
    if (language == Language::Japanese) {
        std::string out = japanese;
        // The search resumes at the replaced position; "; " holds no line break, so it is never
        // matched again.
        for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at))
            out.replace(at, 1, "; ");
        return out;
    }
    // A text of several lines may be one sentence (the stereo message) or one per line.
    const TextTable& table = englishTexts();
    std::string out;
    // A text the table knows as one whole sentence is used as it stands, without joining its
    // lines.
    if (table.translateWhole(japanese, out)) return out;
    out = table.translate(japanese);
    for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at))
        out.replace(at, 1, "; ");
    return out;
}

std::string readerLine(const std::string& readerMessage, Language language) {
    const std::size_t nl = readerMessage.find('\n');
    if (nl == std::string::npos) return textIn(readerMessage, language);
    // Only the first line break separates the name; any later ones belong to the text and are
    // joined by textIn.
    return readerMessage.substr(0, nl) + ": " + textIn(readerMessage.substr(nl + 1), language);
}

std::string programMessage(const std::string& readerMessage, Language language) {
    return "tavo-analyze: " + readerLine(readerMessage, language);
}

std::string shownInputName(const std::string& name, Language language) {
    // Only "-" is named as the standard input; any other name, /dev/stdin included, is shown
    // quoted.
    return name == "-" ? textIn(clitext::kStandardInput, language) : shellQuoted(name);
}

std::string shownOutputName(const std::string& name, Language language) {
    return name == "-" ? textIn(clitext::kStandardOutput, language) : shellQuoted(name);
}

} // namespace tavo::cli
