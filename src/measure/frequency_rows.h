#pragma once
// The frequency axis of a spectrogram picture: which spectral lines each pixel row shows.
// Rows run from the highest frequency (row 0) down. Linear: from 0 Hz to line K's frequency;
// logarithmic: from line 1 to line K, as the screens' logarithmic axis. A row covering
// several lines shows the highest level among them, so a narrow tone never disappears
// between rows; a row narrower than a line shows the line nearest its centre.

#include "measure/colour_map.h"

#include <cstdint>
#include <vector>

namespace tavo {

class FrequencyRows {
  public:
    FrequencyRows() = default;
    // height pixel rows for lines 0 … nline, df apart.
    FrequencyRows(int height, double df, int nline, bool logarithmic);

    int height() const { return static_cast<int>(first_.size()); }
    bool logarithmic() const { return log_; }
    // The line row r shows out of a column's values (the one with the highest value among its
    // lines, which has the highest level too; a value that is not a number counts as the lowest).
    int lineAt(const double* values, int row) const;
    // The colour index of every row from a column's values.
    void paint(const double* values, const ColourSteps& steps, std::uint8_t* indices) const;
    // The row whose band holds frequency f (clamped to the picture), and a row's centre.
    int rowOf(double f) const;
    double frequencyOf(double row) const;

  private:
    double df_ = 1;
    int nline_ = 0;
    bool log_ = false;
    std::vector<int> first_, last_;
};

} // namespace tavo
