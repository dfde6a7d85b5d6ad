#pragma once
// The fields of a text data file taken line by line, as far as the shape of the data goes: how
// many numbers a line holds and whether anything else stands among them.

#include "files/text_format.h"

#include <cstdint>
#include <optional>

namespace tavo {

struct TextLine {
    std::int64_t line = 0;     // 1-based line of the file
    long long numbers = 0;     // numbers, those too large to hold included
    long long others = 0;      // notes, and empty fields with another field after them
    long long overflowAt = -1; // index among the line's numbers of the first one too large

    // A line that holds at least one number.
    bool isData() const { return numbers > 0; }
    // A line where something that is not a number stands among its numbers.
    bool mixed() const { return numbers > 0 && others > 0; }
    // Its fields but comments and the empty ones at its end (a comma closing the line).
    long long fields() const { return numbers + others; }
};

// Cuts the fields of a scanner that reports empty fields into lines.
class TextLineCutter {
  public:
    // Takes the next field; when it opens a new line, returns the line that it ends.
    std::optional<TextLine> put(const TextField& f);
    // The last line, once the file has ended.
    std::optional<TextLine> finish();

  private:
    TextLine current_;
    bool started_ = false;
    long long pendingEmpty_ = 0; // empty fields not yet followed by another field
};

} // namespace tavo
