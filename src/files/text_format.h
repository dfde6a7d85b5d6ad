#pragma once
// The text data format, field by field: fields are separated by commas and line ends, a field
// that reads wholly as a decimal number is a number, one that starts with "//" a comment,
// anything else descriptive text. The scanner takes the file in pieces cut anywhere and works
// in one pass, in time linear in the length of the file and memory bounded whatever the shape
// of its lines.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

enum class NumberParse { NotNumber, Ok, Overflow };

// Reads a decimal number one character at a time: optional sign, digits with an optional "."
// and an optional exponent. Holds only the significant digits that decide the nearest double,
// so a number of any length costs time linear in its length and bounded memory.
class DecimalReader {
  public:
    void reset();
    // Takes the next character, or the next characters, of the number's text.
    void put(char c);
    void feed(std::string_view text);
    // False once the text seen can no longer be a number.
    bool possible() const { return state_ != State::Bad; }
    // Whether the text seen is a whole number (finish then gives Ok or Overflow).
    bool complete() const {
        return state_ == State::Int || state_ == State::Frac || state_ == State::Exp;
    }
    // The value of the text seen so far: Ok with the nearest double, Overflow for a number too
    // large for a double (one too small reads as 0), NotNumber otherwise.
    NumberParse finish(double& value) const;

    // Enough significant digits to decide the nearest double in every case; a non-zero
    // digit beyond them only matters as a tie-breaker.
    static constexpr std::size_t kSignificantDigits = 800;

  private:
    enum class State : std::uint8_t {
        Start,
        Sign,
        Int,
        PointNoInt,
        Frac,
        ExpMark,
        ExpSign,
        Exp,
        Bad
    };

    State state_ = State::Start;
    bool negative_ = false;
    bool expNegative_ = false;
    bool sticky_ = false;    // a non-zero digit beyond the digits held
    long long pointExp_ = 0; // value = 0.<digits> × 10^(pointExp_ + exponent)
    long long exponent_ = 0; // the written exponent, saturated
    std::size_t count_ = 0;  // significant digits held, leading zeros dropped
    std::array<char, kSignificantDigits> digits_;
};

// Reads s (blanks already trimmed) as a whole decimal number with DecimalReader's rules.
// "inf", "nan" and hexadecimal forms are not numbers.
NumberParse parseDecimal(std::string_view s, double& value);

struct TextField {
    // Empty only from a scanner asked to report empty fields.
    enum class Kind { Number, Overflow, Comment, Note, Empty };
    Kind kind = Kind::Note;
    double value = 0; // Number only
    // Overflow, Comment and Note: the field (for Overflow the number) without quotes and
    // surrounding blanks; only its beginning when truncated is set. Empty: no text.
    std::string_view text;
    bool truncated = false;
    std::int64_t line = 1; // 1-based line of the file
};

class TextFieldScanner {
  public:
    // Receives every non-empty field in file order; returning false stops the scan. The text
    // of a field is valid only during the call.
    using Sink = std::function<bool(const TextField&)>;

    // Also hands empty fields (nothing but blanks between two separators, a blank line) to
    // the sink, as Kind::Empty, for readers that judge the shape of a line.
    void reportEmptyFields(bool on) { reportEmpty_ = on; }

    // The longest text kept of a note or comment; the rest of such a field is skipped.
    static constexpr std::size_t kKeptText = 2048;
    // Numbers held from one field of blank-separated numbers; more than any reader takes, so
    // the numbers past them are counted as held ones never are and are dropped.
    static constexpr std::size_t kHeldNumbers = 1u << 17;

    // Scans the next piece of the file; pieces may be cut anywhere. False once the sink
    // stopped the scan (later pieces are then ignored).
    bool scan(std::string_view piece, const Sink& sink);
    // Ends the file: the last field, if it had no separator after it. False when stopped.
    bool finish(const Sink& sink);
    // scan and finish for a whole file in memory.
    bool scanAll(std::string_view text, const Sink& sink);

  private:
    enum class Raw : std::uint8_t { Lead, Plain, Quoted, QuoteSeen, AfterQuote };

    bool step(char c, const Sink& sink);
    std::size_t plainRun(std::string_view piece, std::size_t i);
    void content(std::string_view run);
    void endToken(std::size_t end); // end: where the token ends in the field
    bool endField(const Sink& sink);
    bool emitHeld(const Sink& sink);
    void resetField();

    std::int64_t line_ = 1;
    bool lastCr_ = false;
    bool stopped_ = false;
    bool reportEmpty_ = false;
    bool bomDone_ = false;
    int bomMatched_ = 0;
    Raw raw_ = Raw::Lead;

    // The field being read.
    std::size_t contentLength_ = 0;    // characters after the leading blanks
    std::array<char, kKeptText> kept_; // its first kKeptText bytes
    std::size_t keptSize_ = 0;
    std::size_t keptEnd_ = 0; // the kept bytes without trailing blanks
    bool truncated_ = false;
    bool comment_ = false;
    bool allNumbers_ = true;
    bool inToken_ = false;
    std::size_t tokens_ = 0;
    DecimalReader token_;
    std::size_t tokenStart_ = 0; // where the current token starts in the field
    std::vector<double> held_;
    std::vector<bool> heldOverflow_;
    std::vector<std::string> overflowTexts_;
};

} // namespace tavo
