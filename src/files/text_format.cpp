#include "files/text_format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace tavo {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr long long kExponentCap = 1000000000;
// Beyond these decimal exponents of 0.<digits> the value is certainly infinite or zero.
constexpr long long kOverflowExponent = 400;
constexpr long long kUnderflowExponent = -400;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kOverflowTextLength = 64;

} // namespace

void DecimalReader::reset() {
    state_ = State::Start;
    negative_ = expNegative_ = sticky_ = false;
    pointExp_ = exponent_ = 0;
    count_ = 0;
}

// The state lives in locals while a run is read, so that storing a digit (a char, which may
// alias anything) does not force every member to be reloaded.
void DecimalReader::feed(std::string_view text) {
    State state = state_;
    bool negative = negative_, expNegative = expNegative_, sticky = sticky_;
    long long pointExp = pointExp_, exponent = exponent_;
    std::size_t count = count_;
    char* const digits = digits_.data();
    auto digit = [&](char c, bool integerPart) {
        if (count == 0 && c == '0') {
            // Leading zeros: only those after the point move the value.
            if (!integerPart) --pointExp;
            return;
        }
        if (count < kSignificantDigits)
            digits[count++] = c;
        else if (c != '0')
            sticky = true; // one more "1" after the digits held breaks a tie the same way
        if (integerPart) ++pointExp;
    };
    for (const char c : text) {
        switch (state) {
        case State::Start:
            if (c == '+' || c == '-') {
                negative = c == '-';
                state = State::Sign;
                continue;
            }
            [[fallthrough]];
        case State::Sign:
            if (isDigit(c)) {
                digit(c, true);
                state = State::Int;
            } else {
                state = c == '.' ? State::PointNoInt : State::Bad;
            }
            continue;
        case State::Int:
            if (isDigit(c))
                digit(c, true);
            else if (c == '.')
                state = State::Frac;
            else
                state = c == 'e' || c == 'E' ? State::ExpMark : State::Bad;
            continue;
        case State::PointNoInt:
            if (isDigit(c)) {
                digit(c, false);
                state = State::Frac;
            } else {
                state = State::Bad;
            }
            continue;
        case State::Frac:
            if (isDigit(c))
                digit(c, false);
            else
                state = c == 'e' || c == 'E' ? State::ExpMark : State::Bad;
            continue;
        case State::ExpMark:
            if (c == '+' || c == '-') {
                expNegative = c == '-';
                state = State::ExpSign;
                continue;
            }
            [[fallthrough]];
        case State::ExpSign:
        case State::Exp:
            if (isDigit(c)) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
                state = State::Exp;
            } else {
                state = State::Bad;
            }
            continue;
        case State::Bad:
            break;
        }
        break;
    }
    state_ = state;
    negative_ = negative;
    expNegative_ = expNegative;
    sticky_ = sticky;
    pointExp_ = pointExp;
    exponent_ = exponent;
    count_ = count;
}

void DecimalReader::put(char c) {
    feed(std::string_view(&c, 1));
}

NumberParse DecimalReader::finish(double& value) const {
    if (!complete()) return NumberParse::NotNumber;
    double v = 0;
    if (count_ > 0) {
        const long long e = pointExp_ + (expNegative_ ? -exponent_ : exponent_);
        if (e > kOverflowExponent) return NumberParse::Overflow;
        // Up to 15 digits times a power of ten up to 1e22 are both exact doubles, so one
        // multiplication or division rounds correctly (the common case, without from_chars).
        const long long scale = e - static_cast<long long>(count_);
        if (count_ <= 15 && !sticky_ && scale >= -22 && scale <= 22) {
            std::uint64_t m = 0;
            for (std::size_t k = 0; k < count_; ++k)
                m = m * 10 + static_cast<std::uint64_t>(digits_[k] - '0');
            v = scale >= 0 ? static_cast<double>(m) * kPowersOfTen[scale]
                           : static_cast<double>(m) / kPowersOfTen[-scale];
        } else if (e >= kUnderflowExponent) {
            // from_chars reads the C locale's form whatever the user's locale.
            char text[kSignificantDigits + 16];
            char* p = text;
            *p++ = '0';
            *p++ = '.';
            p = std::copy(digits_.begin(), digits_.begin() + static_cast<std::ptrdiff_t>(count_),
                          p);
            if (sticky_) *p++ = '1';
            *p++ = 'e';
            p = std::to_chars(p, text + sizeof text, e).ptr;
            const auto [end, ec] = std::from_chars(text, p, v, std::chars_format::general);
            if (ec == std::errc::result_out_of_range) {
                if (e > 0) return NumberParse::Overflow;
                v = 0;
            } else if (ec != std::errc() || end != p) {
                return NumberParse::NotNumber;
            }
        }
    }
    value = negative_ ? -v : v;
    return NumberParse::Ok;
}

NumberParse parseDecimal(std::string_view s, double& value) {
    DecimalReader reader;
    reader.feed(s);
    return reader.finish(value);
}

// ---- TextFieldScanner --------------------------------------------------------------------

void TextFieldScanner::resetField() {
    contentLength_ = 0;
    keptSize_ = 0;
    keptEnd_ = 0;
    truncated_ = false;
    comment_ = false;
    allNumbers_ = true;
    inToken_ = false;
    tokens_ = 0;
    held_.clear();
    heldOverflow_.clear();
    overflowTexts_.clear();
}

void TextFieldScanner::endToken(std::size_t end) {
    inToken_ = false;
    ++tokens_;
    if (!allNumbers_) return;
    if (held_.size() >= kHeldNumbers) {
        // Past the numbers held only whether the field stays all numbers matters.
        if (!token_.complete()) {
            allNumbers_ = false;
            held_.clear();
            heldOverflow_.clear();
            overflowTexts_.clear();
        }
        return;
    }
    double v = 0;
    const NumberParse parsed = token_.finish(v);
    if (parsed == NumberParse::NotNumber) {
        // One word among the numbers makes the whole field descriptive text.
        allNumbers_ = false;
        held_.clear();
        heldOverflow_.clear();
        overflowTexts_.clear();
        return;
    }
    held_.push_back(v);
    heldOverflow_.push_back(parsed == NumberParse::Overflow);
    if (parsed == NumberParse::Overflow) {
        const std::size_t from = std::min(tokenStart_, keptSize_);
        const std::size_t to = std::min({end, keptSize_, from + kOverflowTextLength});
        overflowTexts_.emplace_back(kept_.data() + from, to - from);
    }
}

void TextFieldScanner::content(std::string_view run) {
    if (contentLength_ == 0) {
        while (!run.empty() && isBlank(run.front())) run.remove_prefix(1);
        if (run.empty()) return;
    }
    const std::size_t before = contentLength_;
    contentLength_ += run.size();
    // The beginning of the field is kept; past it, only whether more text follows counts.
    const std::size_t take = std::min(kKeptText - keptSize_, run.size());
    std::copy(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(take),
              kept_.begin() + static_cast<std::ptrdiff_t>(keptSize_));
    for (std::size_t k = take; k > 0; --k) {
        if (!isBlank(run[k - 1])) {
            keptEnd_ = keptSize_ + k;
            break;
        }
    }
    keptSize_ += take;
    if (!truncated_)
        for (std::size_t k = take; k < run.size(); ++k)
            if (!isBlank(run[k])) {
                truncated_ = true;
                break;
            }
    if (before < 2 && contentLength_ >= 2 && kept_[0] == '/' && kept_[1] == '/') {
        comment_ = true;
        allNumbers_ = false;
    }
    // Columns separated only by blanks or tabs: a field made wholly of numbers is several
    // numbers.
    std::size_t p = 0;
    while (allNumbers_ && p < run.size()) {
        if (isBlank(run[p])) {
            if (inToken_) endToken(before + p);
            ++p;
            continue;
        }
        std::size_t q = p;
        while (q < run.size() && !isBlank(run[q])) ++q;
        if (!inToken_) {
            inToken_ = true;
            token_.reset();
            tokenStart_ = before + p;
        }
        token_.feed(run.substr(p, q - p));
        p = q;
    }
}

bool TextFieldScanner::emitHeld(const Sink& sink) {
    std::size_t overflow = 0;
    for (std::size_t k = 0; k < held_.size(); ++k) {
        TextField f;
        f.line = line_;
        if (heldOverflow_[k]) {
            f.kind = TextField::Kind::Overflow;
            f.text = overflowTexts_[overflow++];
        } else {
            f.kind = TextField::Kind::Number;
            f.value = held_[k];
        }
        if (!sink(f)) return false;
    }
    return true;
}

bool TextFieldScanner::endField(const Sink& sink) {
    raw_ = Raw::Lead;
    if (contentLength_ == 0) {
        resetField();
        if (!reportEmpty_) return true;
        TextField f;
        f.kind = TextField::Kind::Empty;
        f.line = line_;
        return sink(f);
    }
    if (inToken_) endToken(contentLength_);
    bool go = true;
    if (allNumbers_ && tokens_ > 0) {
        go = emitHeld(sink);
    } else {
        TextField f;
        f.kind = comment_ ? TextField::Kind::Comment : TextField::Kind::Note;
        f.line = line_;
        f.truncated = truncated_;
        f.text = std::string_view(kept_.data(), truncated_ ? keptSize_ : keptEnd_);
        go = sink(f);
    }
    resetField();
    return go;
}

bool TextFieldScanner::step(char c, const Sink& sink) {
    const bool lineEnd = c == '\r' || c == '\n';
    const bool afterCr = lastCr_;
    lastCr_ = false;
    // The LF of a CR LF pair: the CR already ended the field and the line.
    if (c == '\n' && afterCr) return true;
    switch (raw_) {
    case Raw::Lead:
        if (isBlank(c)) return true;
        if (c == '"') {
            // A quoted field: commas inside belong to it, "" stands for one quote, and a
            // line end closes it even without the closing quote.
            raw_ = Raw::Quoted;
            return true;
        }
        if (c != ',' && !lineEnd) {
            raw_ = Raw::Plain;
            content(std::string_view(&c, 1));
            return true;
        }
        break;
    case Raw::Plain:
        if (c != ',' && !lineEnd) {
            content(std::string_view(&c, 1));
            return true;
        }
        break;
    case Raw::Quoted:
        if (c == '"') {
            raw_ = Raw::QuoteSeen;
            return true;
        }
        if (!lineEnd) {
            content(std::string_view(&c, 1));
            return true;
        }
        break;
    case Raw::QuoteSeen:
        if (c == '"') {
            content(std::string_view(&c, 1));
            raw_ = Raw::Quoted;
            return true;
        }
        // Anything between the closing quote and the separator is dropped.
        raw_ = Raw::AfterQuote;
        [[fallthrough]];
    case Raw::AfterQuote:
        if (c != ',' && !lineEnd) return true;
        break;
    }
    // A separator: a comma or a line end (CR, LF or CR LF).
    const bool go = endField(sink);
    if (c == '\n') {
        if (!afterCr) ++line_;
    } else if (c == '\r') {
        ++line_;
        lastCr_ = true;
    }
    return go;
}

// The inside of an unquoted field, up to its separator, without the per-character dispatch;
// a field already known to be text whose beginning is kept is only searched for its end.
// The inside of an unquoted field, up to its separator, as one run.
std::size_t TextFieldScanner::plainRun(std::string_view piece, std::size_t i) {
    std::size_t j = i;
    while (j < piece.size() && piece[j] != ',' && piece[j] != '\r' && piece[j] != '\n') ++j;
    content(piece.substr(i, j - i));
    return j;
}

bool TextFieldScanner::scan(std::string_view piece, const Sink& sink) {
    if (stopped_) return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        // The inside of an unquoted field, from its first character, as one run.
        const bool opensField =
            raw_ == Raw::Lead && !isBlank(c) && c != '"' && c != ',' && c != '\r' && c != '\n';
        if (bomDone_ && (raw_ == Raw::Plain || opensField)) {
            raw_ = Raw::Plain;
            lastCr_ = false;
            i = plainRun(piece, i);
            if (i == piece.size()) break;
            if (!step(piece[i], sink)) {
                stopped_ = true;
                return false;
            }
            continue;
        }
        if (!bomDone_) {
            // A UTF-8 byte order mark can only open the file.
            if (c == kByteOrderMark[static_cast<std::size_t>(bomMatched_)]) {
                if (++bomMatched_ == 3) bomDone_ = true;
                continue;
            }
            bomDone_ = true;
            for (int k = 0; k < bomMatched_; ++k)
                if (!step(kByteOrderMark[static_cast<std::size_t>(k)], sink)) {
                    stopped_ = true;
                    return false;
                }
        }
        if (!step(c, sink)) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

bool TextFieldScanner::finish(const Sink& sink) {
    if (stopped_) return false;
    if (!bomDone_) {
        bomDone_ = true;
        for (int k = 0; k < bomMatched_; ++k)
            if (!step(kByteOrderMark[static_cast<std::size_t>(k)], sink)) {
                stopped_ = true;
                return false;
            }
    }
    if (!endField(sink)) {
        stopped_ = true;
        return false;
    }
    return true;
}

bool TextFieldScanner::scanAll(std::string_view text, const Sink& sink) {
    return scan(text, sink) && finish(sink);
}

} // namespace tavo
