#pragma once
// A spectrogram as comma-separated text: a line naming the signal and its unit, a line of the
// lines' frequencies after the time column's heading, then one line per column: the time of
// its frame's start in seconds and its levels. Lines end in LF; levels keep 15 significant
// digits, so a reader gets the analysis' numbers back to ~1e-15.

#include "measure/spectrogram_levels.h"
#include "measure/spectrogram_ring.h"

#include <string>

namespace tavo {

// The two heading lines for columns of lines 0 … nline, df apart; unit is the spectra's
// unit ("V" gives levels in "dBV"), unused for the coherence.
std::string spectrogramCsvHead(SpectrogramSignal signal, const std::string& unit, double df,
                               int nline);
// One column's line: its time and lines values of levels.
std::string spectrogramCsvRow(double time, const double* levels, int lines);
// The whole file for the columns of ring (values of signal, lines df apart).
std::string spectrogramCsv(const SpectrogramRing& ring, SpectrogramSignal signal,
                           const std::string& unit, double df);

} // namespace tavo
