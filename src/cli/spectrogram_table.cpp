/*
 * Writes each frame's levels as one CSV row, with a heading before the first row. The level buffer
 * is sized once for nline + 1 lines and reused for every row.
 */
#include "cli/spectrogram_table.h"

#include "measure/spectrogram_csv.h"

namespace tavo::cli {

SpectrogramTable::SpectrogramTable(const std::string& name, SpectrogramSignal signal, double df,
                                   long long nline)
    : out_(name), signal_(signal), df_(df), nline_(static_cast<int>(nline)),
      levels_(static_cast<std::size_t>(nline) + 1) {}

bool SpectrogramTable::add(double time, const Spectra& s) {
    // The heading is written once, on the first frame, so a table with no frames gets no heading.
    if (!started_) {
        started_ = true;
        // The unit of the saved frames' spectra.
        if (!out_.write(spectrogramCsvHead(signal_, "V", df_, nline_))) return false;
    }
    frameLevels(signal_, s.pwrsp[0], s.pwrsp[1], s.crsre, s.crsim, nline_ + 1, levels_.data());
    return out_.write(spectrogramCsvRow(time, levels_.data(), nline_ + 1));
}

} // namespace tavo::cli
