#pragma once
// How the lines of a two-channel text file give ChA, ChB pairs. The numbers keep their file
// order, but a line that cannot hold whole pairs is left out with all its numbers, so that no
// pair ever takes its two values from different samples:
// - a line where a note or an empty field stands among its numbers ("0.5,nan", "0.5,,0.7",
//   ",0.7"): something that should have been a value is missing;
// - in a file written one pair per line, a line with another count of numbers ("0.5" alone,
//   or "-0,123,0.5", where a decimal comma cut one value in two).
// The line of the first number, the sampling frequency, is always taken whole, and a file
// whose lines hold one number each, or several, keeps the plain order of its numbers.

#include "files/text_line.h"

#include <array>
#include <cstdint>

namespace tavo {

enum class PairForm { Stream, OnePerLine };

// Whether a line's numbers are taken in the given form; first: the line of the frequency.
bool keepPairLine(const TextLine& line, bool first, PairForm form);

// The first pass over a two-channel file: what either form would take, and which form the
// file is written in.
class PairSurvey {
  public:
    struct Taken {
        long long numbers = 0;         // numbers taken, the frequency included
        long long overflowAt = -1;     // ordinal among them of the first one too large
        std::int64_t overflowLine = 0; // its line
        // The first line left out with numbers taken after it, and how many were taken
        // before it (0 when no line was).
        std::int64_t skippedLine = 0;
        long long skippedAt = 0;
        std::int64_t pendingLine = 0; // a line left out with nothing taken after it yet
    };

    // Takes the next line of the file.
    void add(const TextLine& line);
    // One pair per line when most lines after the frequency that hold only numbers hold two.
    PairForm form() const;
    const Taken& taken(PairForm form) const { return taken_[index(form)]; }
    // True once both forms have taken limit numbers, or the plain order has and the file is
    // plainly not written one pair per line: the lines after this do not change the reading.
    bool enough(long long limit) const;

  private:
    static std::size_t index(PairForm f) { return f == PairForm::Stream ? 0 : 1; }

    bool seenData_ = false;
    long long twoLines_ = 0;   // clean lines after the frequency with two numbers
    long long otherLines_ = 0; // clean lines after the frequency with another count
    std::array<Taken, 2> taken_;
};

} // namespace tavo
