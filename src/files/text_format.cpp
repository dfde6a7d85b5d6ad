#include "files/text_format.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace tavo {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Enough significant digits to decide the nearest double in every case; a non-zero digit
// beyond them only matters as a tie-breaker, which one more "1" keeps.
constexpr std::size_t kSignificantDigits = 800;
constexpr long long kExponentCap = 1000000000;
// Beyond these decimal exponents of 0.<digits> the value is certainly infinite or zero.
constexpr long long kOverflowExponent = 400;
constexpr long long kUnderflowExponent = -400;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kOverflowTextLength = 64;

} // namespace

void DecimalReader::reset() {
    *this = DecimalReader{};
}

void DecimalReader::put(char c) {
    auto digit = [this, c](bool integerPart) {
        if (digits_.empty() && c == '0') {
            // Leading zeros: only those after the point move the value.
            if (!integerPart) --pointExp_;
            return;
        }
        if (digits_.size() < kSignificantDigits)
            digits_ += c;
        else if (c != '0')
            sticky_ = true;
        if (integerPart) ++pointExp_;
    };
    switch (state_) {
    case State::Start:
        if (c == '+' || c == '-') {
            negative_ = c == '-';
            state_ = State::Sign;
            return;
        }
        [[fallthrough]];
    case State::Sign:
        if (isDigit(c)) {
            digit(true);
            state_ = State::Int;
        } else if (c == '.') {
            state_ = State::PointNoInt;
        } else {
            state_ = State::Bad;
        }
        return;
    case State::Int:
        if (isDigit(c))
            digit(true);
        else if (c == '.')
            state_ = State::Frac;
        else if (c == 'e' || c == 'E')
            state_ = State::ExpMark;
        else
            state_ = State::Bad;
        return;
    case State::PointNoInt:
        if (isDigit(c)) {
            digit(false);
            state_ = State::Frac;
        } else {
            state_ = State::Bad;
        }
        return;
    case State::Frac:
        if (isDigit(c))
            digit(false);
        else if (c == 'e' || c == 'E')
            state_ = State::ExpMark;
        else
            state_ = State::Bad;
        return;
    case State::ExpMark:
        if (c == '+' || c == '-') {
            expNegative_ = c == '-';
            state_ = State::ExpSign;
            return;
        }
        [[fallthrough]];
    case State::ExpSign:
    case State::Exp:
        if (isDigit(c)) {
            if (exponent_ < kExponentCap) exponent_ = exponent_ * 10 + (c - '0');
            state_ = State::Exp;
        } else {
            state_ = State::Bad;
        }
        return;
    case State::Bad:
        return;
    }
}

NumberParse DecimalReader::finish(double& value) const {
    if (!complete()) return NumberParse::NotNumber;
    double v = 0;
    if (!digits_.empty()) {
        const long long e = pointExp_ + (expNegative_ ? -exponent_ : exponent_);
        if (e > kOverflowExponent) return NumberParse::Overflow;
        if (e >= kUnderflowExponent) {
            // from_chars reads the C locale's form whatever the user's locale.
            char text[kSignificantDigits + 16];
            char* p = text;
            *p++ = '0';
            *p++ = '.';
            p = std::copy(digits_.begin(), digits_.end(), p);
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
    for (const char c : s) {
        reader.put(c);
        if (!reader.possible()) return NumberParse::NotNumber;
    }
    return reader.finish(value);
}

// ---- TextFieldScanner --------------------------------------------------------------------

void TextFieldScanner::resetField() {
    contentLength_ = 0;
    kept_.clear();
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

void TextFieldScanner::endToken() {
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
    if (parsed == NumberParse::Overflow) overflowTexts_.push_back(tokenText_);
}

void TextFieldScanner::content(char c) {
    const bool blank = isBlank(c);
    if (contentLength_ == 0 && blank) return;
    ++contentLength_;
    if (kept_.size() < kKeptText) {
        kept_ += c;
        if (!blank) keptEnd_ = kept_.size();
    } else if (!blank) {
        truncated_ = true;
    }
    if (contentLength_ == 2 && kept_[0] == '/' && kept_[1] == '/') {
        comment_ = true;
        allNumbers_ = false;
    }
    if (!allNumbers_) return;
    // Columns separated only by blanks or tabs: a field made wholly of numbers is several
    // numbers.
    if (blank) {
        if (inToken_) endToken();
        return;
    }
    if (!inToken_) {
        inToken_ = true;
        token_.reset();
        tokenText_.clear();
    }
    token_.put(c);
    if (tokenText_.size() < kOverflowTextLength) tokenText_ += c;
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
    if (contentLength_ == 0) return true;
    if (inToken_) endToken();
    bool go = true;
    if (allNumbers_ && tokens_ > 0) {
        go = emitHeld(sink);
    } else {
        TextField f;
        f.kind = comment_ ? TextField::Kind::Comment : TextField::Kind::Note;
        f.line = line_;
        f.truncated = truncated_;
        f.text = std::string_view(kept_).substr(0, truncated_ ? kept_.size() : keptEnd_);
        go = sink(f);
    }
    resetField();
    return go;
}

bool TextFieldScanner::step(char c, const Sink& sink) {
    const bool lineEnd = c == '\r' || c == '\n';
    const bool afterCr = lastCr_;
    lastCr_ = false;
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
            content(c);
            return true;
        }
        break;
    case Raw::Plain:
        if (c != ',' && !lineEnd) {
            content(c);
            return true;
        }
        break;
    case Raw::Quoted:
        if (c == '"') {
            raw_ = Raw::QuoteSeen;
            return true;
        }
        if (!lineEnd) {
            content(c);
            return true;
        }
        break;
    case Raw::QuoteSeen:
        if (c == '"') {
            content(c);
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
std::size_t TextFieldScanner::plainRun(std::string_view piece, std::size_t i) {
    const std::size_t n = piece.size();
    if (!allNumbers_ && kept_.size() >= kKeptText) {
        const std::size_t start = i;
        bool text = false;
        for (; i < n; ++i) {
            const char c = piece[i];
            if (c == ',' || c == '\r' || c == '\n') break;
            text = text || !isBlank(c);
        }
        contentLength_ += i - start;
        truncated_ = truncated_ || text;
        return i;
    }
    for (; i < n; ++i) {
        const char c = piece[i];
        if (c == ',' || c == '\r' || c == '\n') break;
        content(c);
        if (!allNumbers_ && kept_.size() >= kKeptText) return plainRun(piece, i + 1);
    }
    return i;
}

bool TextFieldScanner::scan(std::string_view piece, const Sink& sink) {
    if (stopped_) return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (bomDone_ && raw_ == Raw::Plain) {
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
