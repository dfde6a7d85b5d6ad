#pragma once
// The rows of a saved frame file, computed from a read-only view of one screen's analysis
// buffers, so the window's SAVE and the batch program write the same text for the same data.

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// What one screen shows: its mode, channel, captions and the buffers the rows are read from.
// Time points run 0 … npoint − 1, lines 0 … nline, correlation entries 0 … npoint.
struct FrameData {
    std::string_view mode;    // dispmode: "TIME", "SPEC", "CORR", "CRSP", "XFER", "COH", "nyq"
    int ch = 0;               // 0 ChA, 1 ChB, 2 the cross pair
    std::string_view caption; // the mode label's caption ("XFER", "PWR SP ChA", …)
    std::string_view view;    // "MAG", "PHASE", "REAL", "IMAG" or empty
    long long npoint = 0;
    long long nline = 0;
    double dt = 0, df = 0;
    const double* wave[2] = {nullptr, nullptr};
    const double* specre[2] = {nullptr, nullptr};
    const double* specim[2] = {nullptr, nullptr};
    const double* pwrsp[2] = {nullptr, nullptr};
    const double* crsre = nullptr;
    const double* crsim = nullptr;
    const double* corrbuf[3] = {nullptr, nullptr, nullptr};
    double pwrsum = 0;
};

// One value of a frame file before it becomes text: x, what it was divided by (divisor 1 and
// divides false when by nothing), and whether all its inputs were numbers.
struct FrameCell {
    double x = 0;
    double divisor = 1;
    bool divides = false;
    bool inputsValid = true;
};

// A frame's values as columns of cells (one column, two for the Nyquist pair), one cell per
// row, with the heading the file gives them (the Nyquist heading spans two lines).
struct FrameColumns {
    std::string heading;
    std::vector<std::vector<FrameCell>> columns;
};

// The text a cell is saved as: its decimal number, or the error text.
std::string frameCellText(const FrameCell& c);
// The number a cell's text shows, or NaN where the text is an error text.
double frameCellNumber(const FrameCell& c);
// The values of a frame; no columns for a mode and view pair that has no rows.
FrameColumns frameColumns(const FrameData& d);

// True for the modes whose rows are time points ("TIME", "CORR").
bool isTimeMode(std::string_view mode);
// The heading (element 0) and one text per point or line; all empty texts for a mode and
// view pair that has no rows.
std::vector<std::string> frameRows(const FrameData& d);
// Lines 1 to 5 of the file: the caption, the sampling or line-spacing header and N or K,
// each ended by CR LF.
std::string frameFileHead(const FrameData& d);
// The whole file: the head, then the rows, each ended by CR LF.
std::string frameFileText(const FrameData& d);

// One value of a frame file: the decimal text of x, or the error text for a value that could
// not be computed. d is the value's divisor (1 when it divides by nothing), divides tells
// whether x was obtained by dividing by d, and inputsValid is false when an input was not a
// number at all.
std::string frameValueText(double x, double d, bool divides, bool inputsValid);

} // namespace tavo
