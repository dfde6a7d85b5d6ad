#pragma once
// The decades (1 Hz, 10 Hz, 100 Hz, 1 kHz, ...) that a logarithmic frequency axis spans, with
// their places on it: what makes an axis of thousands of lines readable.

#include <string>
#include <vector>

namespace tavo {

struct DecadeMark {
    double frequency; // Hz
    double x;         // on the axis, in the units of its line positions
    std::string text; // "1 Hz", "10 kHz", "0.1 Hz"
};

// The decades from line 1 (frequency df, at x = 10) to line nline (at x = right) of the
// logarithmic axis, lowest first; none when the axis has fewer than two lines.
std::vector<DecadeMark> decadeMarks(double df, int nline, double right);

// The text of the decade 10^exponent Hz: "0.01 Hz", "1 Hz", "100 Hz", "1 kHz", "1 MHz".
std::string decadeText(int exponent);

} // namespace tavo
