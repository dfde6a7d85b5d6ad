#pragma once
// Whether a text data file holds one column of samples or ChA, ChB pairs, judged from the
// lines that hold numbers as a whole, for files opened without the dialog (command line,
// drop). Every such line after the sampling frequency's must hold as many fields as the first
// of them; where one does not, the file is neither, and saying so beats guessing. Pairs are
// taken only in their own form, two fields a line: a channel written several values a line
// (`print(*x)`) is one channel, as tavo-analyze reads it.

#include "files/text_line.h"

#include <cstdint>

namespace tavo {

enum class TextColumns { One, Two, Differ };

class ColumnSurvey {
  public:
    // Takes the next line of the file.
    void add(const TextLine& line);
    // True once the answer cannot change any more: the lines disagree and one holds two
    // numbers, or more numbers have been seen than any reader takes (limit).
    bool settled(long long limit) const {
        return (differLine_ != 0 && mostNumbers_ > 1) || numbers_ >= limit;
    }
    // Two when every line holds two fields, two numbers among them; Differ when the lines
    // disagree and one holds more than one number; one column otherwise (one field a line,
    // notes beside the samples, or the same count of three or more fields on every line). A
    // file without samples counts as one column.
    TextColumns columns() const;
    // The first line whose count of fields differs from the lines before it.
    std::int64_t differLine() const { return differLine_; }

  private:
    bool seenFrequency_ = false;
    long long fields_ = 0;      // fields of the first line after the frequency's; 0 before
    long long mostNumbers_ = 0; // the most numbers one line held
    long long numbers_ = 0;
    std::int64_t differLine_ = 0;
};

} // namespace tavo
