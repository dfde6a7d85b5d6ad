#include "cli/program_messages.h"

#include "files/file_error.h"
#include "files/file_messages.h"
#include "files/shell_quoted.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace tavo::cli {

namespace {

struct Form {
    std::string japanese, english;
};

// English forms of the Japanese texts the program can print.
const std::vector<Form>& forms() {
    using namespace std::string_literals;
    static const std::vector<Form> table{
        {filetext::kWaveInvalid, "this WAVE file is not valid"},
        {filetext::kWaveStereo + "\n"s + filetext::kWaveStereoSlot,
         "this WAVE file is stereo: give it as the only INPUT to feed ChA and ChB"},
        {filetext::kFormatUnsupported, "this file format is not supported"},
        {filetext::kChannelsBefore + "%1"s + filetext::kChannelsAfter + "\n" +
             filetext::kTwoChannelsAtMost,
         "this file has %1 channels; at most two can be read"},
        {filetext::kBadFrequency + " (%1Hz)"s, "the sampling rate is not valid (%1 Hz)"},
        {filetext::kNumberTooLarge + " (%1行目)"s, "a number is too large (line %1)"},
        {filetext::kNumberTooLarge, "a number is too large"},
        {"Data < %1", "fewer than %1 points, not one whole frame (Data < %1)"},
        {filetext::kNoNumbers, "the file holds no numbers"},
        {clitext::kNotNumber, "line %1: \"%2\" is not a number"},
        {clitext::kEmptyField, "line %1: an empty field"},
        {clitext::kCountDiffers,
         "line %1: %2 values where the lines before hold %3 (a decimal comma?)"},
        {clitext::kOddCount, "line %1: %2 values do not make ChA, ChB pairs"},
        {clitext::kSkipHint, "--skip-bad drops such lines"},
        {clitext::kSkipped, "bad lines skipped: %1 (the first is line %2)"},
        {filetext::kCutBefore + "%1"s + filetext::kCutMiddle + "%2" + filetext::kCutAfter,
         "the file is cut short: it holds %2 of the %1 points its header gives"},
        {clitext::kAllowShortHint, "--allow-short analyzes the points it holds"},
        {clitext::kPairsReadAsOne,
         "every line holds two values: read as one channel, value after value (--columns 2 "
         "reads them as ChA, ChB pairs, as the window opens this file)"},
        {clitext::kUtf16, "this is UTF-16 text: save it as UTF-8"},
        {clitext::kUtf32, "this is UTF-32 text: save it as UTF-8"},
        {clitext::kBinary, "this file is neither text nor WAVE"},
        {clitext::kPipeTooLong,
         "a sound file from a pipe or device is copied to the temporary folder, at most %1 "
         "bytes; this one is longer: save it as a file and name the file"},
        {clitext::kStandardInput, "standard input"},
        {clitext::kStandardOutput, "standard output"},
    };
    return table;
}

// The names of the file error numbers, as the classic run-time errors call them.
std::optional<std::string> errorName(int code) {
    switch (code) {
    case fileerror::kOverflow:
        return "overflow";
    case fileerror::kOutOfMemory:
        return "out of memory";
    case fileerror::kBadName:
        return "bad file name";
    case fileerror::kNotFound:
        return "file not found";
    case fileerror::kDeviceIo:
        return "device I/O error";
    case fileerror::kDiskFull:
        return "disk full";
    case fileerror::kPastEnd:
        return "input past end of file";
    case fileerror::kTooManyFiles:
        return "too many files";
    case fileerror::kPermission:
        return "permission denied";
    case fileerror::kAccess:
        return "path/file access error";
    case fileerror::kPathNotFound:
        return "path not found";
    default:
        return std::nullopt;
    }
}

// pattern with each %1 … %9 replaced by piece(1) … piece(9).
template <typename Piece> std::string substitute(const std::string& pattern, const Piece& piece) {
    std::string out;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        if (c == '%' && k + 1 < pattern.size() && pattern[k + 1] >= '1' && pattern[k + 1] <= '9')
            out += piece(static_cast<std::size_t>(pattern[++k] - '0'));
        else
            out += c;
    }
    return out;
}

// Matches text against pattern, whose %1 … %9 stand for any non-empty piece; the pieces go
// to args by their numbers.
bool matches(std::string_view pattern, std::string_view text, std::array<std::string, 10>& args) {
    const std::size_t mark = pattern.find('%');
    if (mark == std::string_view::npos || mark + 1 >= pattern.size() || pattern[mark + 1] < '1' ||
        pattern[mark + 1] > '9')
        return pattern == text;
    if (text.substr(0, mark) != pattern.substr(0, mark)) return false;
    const std::size_t slot = static_cast<std::size_t>(pattern[mark + 1] - '0');
    const std::string_view rest = pattern.substr(mark + 2);
    const std::size_t nextMark = rest.find('%');
    const std::string_view literal = rest.substr(0, nextMark);
    if (literal.empty()) {
        if (nextMark != std::string_view::npos) return false; // two pieces side by side
        if (text.size() <= mark) return false;
        args[slot] = std::string(text.substr(mark));
        return true;
    }
    // The piece ends where the literal after it next follows.
    for (std::size_t at = text.find(literal, mark + 1); at != std::string_view::npos;
         at = text.find(literal, at + 1)) {
        args[slot] = std::string(text.substr(mark, at - mark));
        if (matches(rest, text.substr(at), args)) return true;
    }
    return false;
}

std::string english(const std::string& text) {
    if (text.rfind("Error ", 0) == 0) {
        const std::string digits = text.substr(6);
        const int code = std::atoi(digits.c_str());
        if (const auto name = errorName(code); name && std::to_string(code) == digits)
            return *name + " (error " + digits + ")";
        return "error " + digits;
    }
    for (const Form& f : forms()) {
        std::array<std::string, 10> args;
        if (!matches(f.japanese, text, args)) continue;
        return substitute(f.english, [&args](std::size_t n) { return args[n]; });
    }
    return text;
}

} // namespace

Language languageFromEnvironment() {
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
        return n <= args.size() ? *(args.begin() + (n - 1)) : std::string();
    });
}

std::string textIn(const std::string& japanese, Language language) {
    if (language == Language::Japanese) {
        std::string out = japanese;
        for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at))
            out.replace(at, 1, "; ");
        return out;
    }
    // A text of several lines may be one form (the stereo message) or one form per line.
    if (const std::string whole = english(japanese); whole != japanese) return whole;
    std::string out;
    std::size_t start = 0;
    while (start <= japanese.size()) {
        std::size_t end = japanese.find('\n', start);
        if (end == std::string::npos) end = japanese.size();
        if (!out.empty()) out += "; ";
        out += english(japanese.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string readerLine(const std::string& readerMessage, Language language) {
    const std::size_t nl = readerMessage.find('\n');
    if (nl == std::string::npos) return textIn(readerMessage, language);
    return readerMessage.substr(0, nl) + ": " + textIn(readerMessage.substr(nl + 1), language);
}

std::string programMessage(const std::string& readerMessage, Language language) {
    return "tavo-analyze: " + readerLine(readerMessage, language);
}

std::string shownInputName(const std::string& name, Language language) {
    return name == "-" ? textIn(clitext::kStandardInput, language) : shellQuoted(name);
}

std::string shownOutputName(const std::string& name, Language language) {
    return name == "-" ? textIn(clitext::kStandardOutput, language) : shellQuoted(name);
}

} // namespace tavo::cli
