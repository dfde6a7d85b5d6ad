#pragma once
// The frame writer: the SAVE button, saveframe and framerows live on the Analyzer (declared
// in core/analyzer.h); this header holds what they share with the outside: the text of one
// saved value and the file that replaces its target only when complete.

#include "files/frame_rows.h"

#include <string>

namespace tavo {

class Analyzer;

// The view of screen s's analysis buffers that its saved file is written from.
FrameData screenFrameData(const Analyzer& a, int s);

// One value of a frame file: the decimal text of x, or the error text for a value that could
// not be computed. d is the value's divisor (1 when it divides by nothing), divides tells
// whether x was obtained by dividing by d, and inputsValid is false when an input was not a
// number at all.
std::string frameValueText(double x, double d, bool divides, bool inputsValid);

// A file written beside its target under a temporary name and renamed over the target only
// when it is complete, so a failed write never harms an existing file and never leaves half a
// file behind. The temporary file is removed unless commit() succeeded.
class ReplacingFile {
  public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes the whole text into a fresh temporary file and closes it; 0 or the error number.
    // Each call starts over, so it can be retried after a failure.
    int writeAll(const std::string& text);
    // Puts the written file in the target's place; 0 or the error number.
    int commit();
    // Removes the temporary file, if any.
    void discard();

  private:
    std::string target_;
    std::string temp_;
};

} // namespace tavo
