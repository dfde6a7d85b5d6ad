#pragma once
// One reference trace: what a frequency-domain screen showed when it was stored (its mode
// caption, view, unit, line spacing and one value per line), held exactly as the saved frame
// file gives those values, so it can be written out and read back without a digit changing.

#include "files/frame_rows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// Why a line has no value: the error text the saved file holds in its place.
enum class ValueFault : std::uint8_t { None, DivisionByZero, Overflow, Illegal };

struct ReferenceTrace {
    std::string name;
    std::string caption; // the mode label's caption: "XFER", "PWR SP ChA", "CRS PWR", …
    std::string view;    // "MAG", "PHASE", "REAL", "IMAG", …
    std::string unit;    // the heading's unit suffix ("[V^2]", "[deg]") or empty
    double df = 0;       // line spacing in Hz
    // Lines 0 … K: the number the file holds, NaN where it holds an error text.
    std::vector<double> values;
    // One per value: which error text stands in the file for a NaN (None for a number).
    std::vector<ValueFault> faults;

    // K, the last line.
    long long lastLine() const { return static_cast<long long>(values.size()) - 1; }
    friend bool operator==(const ReferenceTrace&, const ReferenceTrace&) = default;
};

// The trace of what d shows, named name; nothing for a screen without one value per spectral
// line (a time, correlation or Nyquist screen, or a mode and view pair without rows).
std::optional<ReferenceTrace> traceOf(const FrameData& d, std::string name);

// The trace as a saved frame file: the spectral head, the heading CAPTION_VIEW[unit] and one
// line per value, byte for byte as SAVE writes them.
std::string traceFileText(const ReferenceTrace& t);

// Why a text is not a trace file.
enum class TraceFileFault {
    None,
    TimeFile,    // a saved time or correlation frame
    NyquistFile, // a saved Nyquist plot
    NotAFrame,   // not the head and heading of a saved frame
    LineCount,   // not K + 1 value lines
    BadValue,    // a value line that is neither a number nor an error text
    TooLarge,    // more lines than the longest frame has
};

// A parsed trace file, or why it is refused (and, for counts and values, where).
struct ParsedTrace {
    ReferenceTrace trace;
    TraceFileFault fault = TraceFileFault::None;
    long long line = 0;     // BadValue: the 1-based line of the file
    long long found = 0;    // LineCount: the value lines found
    long long expected = 0; // LineCount: the value lines the head announces (K + 1)
    bool ok() const { return fault == TraceFileFault::None; }
};

// The longest trace a file may give: lines 0 … N/2 of the longest frame (65536 points), more
// than any frame has.
inline constexpr long long kMostTraceLines = 65536 / 2 + 1;

// Reads the text of a saved frame file of a frequency-domain screen (CR LF or LF lines,
// blanks around a line ignored); the trace's name is left empty.
ParsedTrace parseTraceFile(std::string_view text);

} // namespace tavo
