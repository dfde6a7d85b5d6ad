#pragma once
// The saved frame in the forms tavo-analyze writes it: the window's CSV layout (optionally with
// an axis column and LF line ends), a NumPy .npz archive, or one JSON object. All three come
// from the same cells, so their numbers agree: the CSV shows each value's text, the others the
// double itself (NaN in the archive and null in JSON where the CSV shows an error text).

#include "cli/output_choice.h"
#include "files/frame_rows.h"

#include <string>
#include <vector>

namespace tavo::cli {

// What the archive and the JSON object say about the run beside the values.
struct FrameFacts {
    std::string input, input2; // input2 empty for one recording
    double rate = 0;           // samples per second
    long long frames = 0;      // frames analyzed
    std::string average;       // none, time, pwr, fourier
};

// How the CSV is shaped beyond the window's layout.
struct CsvShape {
    bool axisColumn = false; // a first column: frequency, time or lag
    bool lf = false;         // LF line ends instead of CR LF
};

// The axis of a frame's rows: "frequency" (lines × df, Hz), "time" (points × dt, s) or "lag"
// ((points − N/2) × dt, s).
struct FrameAxis {
    std::string name;    // the array's name in the archive and the JSON object
    std::string heading; // the CSV column's heading: f[Hz], t[s] or lag[s]
    std::vector<double> values;
};
FrameAxis frameAxis(const FrameData& d);

// The saved-frame text; exactly the window's file when shape asks for nothing more.
std::string frameCsv(const FrameData& d, CsvShape shape);
// The .npz archive and the JSON object (one line, ended by a line feed) of the frame that
// choice names.
std::string frameNpz(const FrameData& d, const OutputChoice& choice, const FrameFacts& facts);
std::string frameJson(const FrameData& d, const OutputChoice& choice, const FrameFacts& facts);

} // namespace tavo::cli
