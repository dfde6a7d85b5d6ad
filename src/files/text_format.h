#pragma once
// The text data format, field by field: fields are separated by commas and line ends, a field
// that reads wholly as a decimal number is a number, one that starts with "//" a comment,
// anything else descriptive text. Works on bytes in memory; the reader feeds it the file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavo {

enum class NumberParse { NotNumber, Ok, Overflow };

// Reads s (blanks already trimmed) as a decimal number: optional sign, digits with an optional
// "." and an optional exponent. A number too large for a double is Overflow; one too small
// reads as 0. "inf", "nan" and hexadecimal forms are not numbers.
NumberParse parseDecimal(std::string_view s, double& value);

struct TextField {
    enum class Kind { Number, Overflow, Comment, Note };
    Kind kind = Kind::Note;
    double value = 0;      // Number only
    std::string_view text; // Overflow, Comment and Note: the field without quotes and blanks
    std::int64_t line = 1; // 1-based line of the file
};

class TextFieldScanner {
  public:
    // Receives every non-empty field in file order; returning false stops the scan.
    using Sink = std::function<bool(const TextField&)>;

    // Scans text, which must end at a field boundary (a line end or a comma) or at the end of
    // the file; successive calls continue the same file. False when the sink stopped.
    bool scan(std::string_view text, const Sink& sink);

  private:
    bool emit(std::string_view content, const Sink& sink);

    std::int64_t line_ = 1;
    bool atStart_ = true;
    std::string unquoted_;
};

// Where a buffer of the file may be cut so that it ends at a field boundary: just after the
// last line end, or (for a line too long to hold) after the last comma; 0 when neither exists.
std::size_t fieldBoundary(std::string_view text, std::size_t longLine);

} // namespace tavo
