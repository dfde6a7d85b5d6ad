/*
 * Formats a spectrogram as CSV text. The head function writes the line naming the signal and its
 * unit, then the frequency headings; the row function writes one column's time and levels.
 * spectrogramCsv joins them over every column of the ring, turning each stored column into levels
 * with levelsOf before writing it.
 */
#include "measure/spectrogram_csv.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tavo {

namespace {

// Writes nan, inf and -inf itself, so non-finite values read the same on every platform; a finite
// double in %.15g needs at most about 24 characters, well within the buffer.
void append(std::string& out, const char* format, double x) {
    if (std::isnan(x)) {
        out += "nan";
    } else if (std::isinf(x)) {
        out += x < 0 ? "-inf" : "inf";
    } else {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, format, x);
        out += buffer;
    }
}

} // namespace

std::string spectrogramCsvHead(SpectrogramSignal signal, const std::string& unit, double df,
                               int nline) {
    std::string out = "TAVO spectrogram,";
    out += signalName(signal);
    // The coherence has no unit; any other signal's levels are dB of unit, e.g. "V" gives "dBV".
    out += signal == SpectrogramSignal::Coherence ? ",coherence\n" : ",dB" + unit + "\n";
    out += "time (s) \\ frequency (Hz)";
    // There are nline + 1 headings, from 0 to nline·df: df 10 and nline 2 give 0, 10, 20.
    for (int k = 0; k <= nline; ++k) {
        out += ',';
        append(out, "%.10g", k * df);
    }
    out += '\n';
    return out;
}

std::string spectrogramCsvRow(double time, const double* levels, int lines) {
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 20 + 20);
    append(out, "%.10g", time);
    for (int k = 0; k < lines; ++k) {
        out += ',';
        append(out, "%.15g", levels[k]);
    }
    out += '\n';
    return out;
}

std::string spectrogramCsv(const SpectrogramRing& ring, SpectrogramSignal signal,
                           const std::string& unit, double df) {
    // Passing lines − 1 makes the headings as many as the levels each row writes.
    std::string text = spectrogramCsvHead(signal, unit, df, ring.lines() - 1);
    std::vector<double> levels(static_cast<std::size_t>(ring.lines()));
    for (int c = 0; c < ring.size(); ++c) {
        levelsOf(signal, ring.column(c), ring.lines(), levels.data());
        text += spectrogramCsvRow(ring.time(c), levels.data(), ring.lines());
    }
    return text;
}

} // namespace tavo
