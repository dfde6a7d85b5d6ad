#include "files/text_format.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>

namespace tavo {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal exponent of the leading significant digit of a number whose text is out of the
// double range: tells an overflow (large) from an underflow (tiny).
long long leadingExponent(std::string_view mantissa, long long exponent) {
    long long pointPos = static_cast<long long>(mantissa.size());
    long long firstDigit = -1;
    long long digits = 0;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        const char c = mantissa[i];
        if (c == '.') {
            pointPos = digits;
            continue;
        }
        if (firstDigit < 0 && c != '0') firstDigit = digits;
        ++digits;
    }
    if (pointPos == static_cast<long long>(mantissa.size())) pointPos = digits;
    if (firstDigit < 0) return std::numeric_limits<long long>::min();
    return pointPos - firstDigit - 1 + exponent;
}

} // namespace

NumberParse parseDecimal(std::string_view s, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantStart = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return NumberParse::NotNumber;
    const std::string_view mantissa = s.substr(mantStart, i - mantStart);
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return NumberParse::NotNumber;
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return NumberParse::NotNumber;

    // from_chars reads the C locale's form whatever the user's locale; it takes no "+".
    const std::string_view body = s.substr(mantStart);
    double v = 0;
    const auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (leadingExponent(mantissa, exponent) >= 0) return NumberParse::Overflow;
        v = 0;
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        return NumberParse::NotNumber;
    }
    value = negative ? -v : v;
    return NumberParse::Ok;
}

bool TextFieldScanner::emit(std::string_view content, const Sink& sink) {
    content = trim(content);
    if (content.empty()) return true;
    TextField f;
    f.line = line_;
    f.text = content;
    if (content.size() >= 2 && content[0] == '/' && content[1] == '/') {
        f.kind = TextField::Kind::Comment;
        return sink(f);
    }
    switch (parseDecimal(content, f.value)) {
    case NumberParse::Ok:
        f.kind = TextField::Kind::Number;
        return sink(f);
    case NumberParse::Overflow:
        f.kind = TextField::Kind::Overflow;
        return sink(f);
    case NumberParse::NotNumber:
        break;
    }
    // Columns separated only by blanks or tabs: a field made wholly of numbers is several
    // numbers; any word among them makes the whole field descriptive text.
    bool allNumbers = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (isBlank(content[i])) {
            allNumbers = true;
            break;
        }
    }
    if (allNumbers) {
        std::size_t pos = 0;
        while (pos < content.size() && allNumbers) {
            while (pos < content.size() && isBlank(content[pos])) ++pos;
            std::size_t end = pos;
            while (end < content.size() && !isBlank(content[end])) ++end;
            double v = 0;
            if (end > pos &&
                parseDecimal(content.substr(pos, end - pos), v) == NumberParse::NotNumber)
                allNumbers = false;
            pos = end;
        }
    }
    if (allNumbers) {
        std::size_t pos = 0;
        while (pos < content.size()) {
            while (pos < content.size() && isBlank(content[pos])) ++pos;
            std::size_t end = pos;
            while (end < content.size() && !isBlank(content[end])) ++end;
            if (end > pos) {
                TextField part;
                part.line = line_;
                part.text = content.substr(pos, end - pos);
                part.kind = parseDecimal(part.text, part.value) == NumberParse::Ok
                                ? TextField::Kind::Number
                                : TextField::Kind::Overflow;
                if (!sink(part)) return false;
            }
            pos = end;
        }
        return true;
    }
    f.kind = TextField::Kind::Note;
    return sink(f);
}

bool TextFieldScanner::scan(std::string_view text, const Sink& sink) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    // The mark can only open the file; an empty first piece does not count as its start.
    if (atStart_ && n > 0) {
        atStart_ = false;
        if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3; // a UTF-8 byte order mark
    }
    while (i < n) {
        while (i < n && isBlank(text[i])) ++i;
        std::string_view content;
        if (i < n && text[i] == '"') {
            // A quoted field: commas inside belong to it, "" stands for one quote, and a line
            // end closes it even without the closing quote.
            unquoted_.clear();
            ++i;
            while (i < n && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        unquoted_ += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                unquoted_ += text[i++];
            }
            // Anything between the closing quote and the separator is dropped.
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') ++i;
            content = unquoted_;
        } else {
            const std::size_t start = i;
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') ++i;
            content = text.substr(start, i - start);
        }
        if (!emit(content, sink)) return false;
        if (i < n) {
            if (text[i] == ',') {
                ++i;
            } else {
                if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
                ++i;
                ++line_;
            }
        }
    }
    return true;
}

std::size_t fieldBoundary(std::string_view text, std::size_t longLine) {
    const std::size_t nl = text.find_last_of('\n');
    if (nl != std::string_view::npos) return nl + 1;
    // Lines ended by a lone carriage return; a return at the very end might be the first half
    // of a CR LF pair cut in two, so it waits for the next piece.
    const std::size_t cr = text.find_last_of('\r');
    if (cr != std::string_view::npos && cr + 1 < text.size()) return cr + 1;
    if (cr != std::string_view::npos && cr > 0) {
        const std::size_t earlier = text.find_last_of('\r', cr - 1);
        if (earlier != std::string_view::npos) return earlier + 1;
    }
    if (text.size() >= longLine) {
        const std::size_t comma = text.find_last_of(',');
        if (comma != std::string_view::npos) return comma + 1;
    }
    return 0;
}

} // namespace tavo
