#pragma once
// The frame writer: the SAVE button, saveframe and framerows live on the Analyzer (declared
// in core/analyzer.h); this header holds what they share with the outside: the text of one
// saved value.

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

} // namespace tavo
