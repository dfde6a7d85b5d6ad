#pragma once
// A spectrogram picture as colour indices into colourMap(): width × height pixels, rows from
// the top (the highest frequency), one ring column per pixel column with the newest at the
// right edge. The pixel columns are held as a ring too: a new column takes the place of the
// oldest and only it is painted, and whoever shows the picture starts at origin() (the
// scroll is a copy in two pieces when shown, not a move of every pixel). A change of size,
// axis, scale or ring redraws everything. Pixel columns no ring column reaches hold index 0.

#include "measure/frequency_rows.h"
#include "measure/spectrogram_ring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

struct SpectrogramScale {
    bool logarithmic = false;
    double top = 0, span = 100; // dB; the coherence always spans 0 … 1
    bool coherence = false;
    friend bool operator==(const SpectrogramScale&, const SpectrogramScale&) = default;
};

class SpectrogramPicture {
  public:
    void resize(int width, int height);
    // Brings the picture up to date with ring (lines df apart) on scale.
    void show(const SpectrogramRing& ring, double df, const SpectrogramScale& scale);

    int width() const { return width_; }
    int height() const { return height_; }
    // The held pixel columns, row by row (row r at r · width()); shown from left to right they
    // are origin(), origin() + 1, … wrapping round after width() − 1.
    const std::uint8_t* pixels() const { return pixels_.data(); }
    int origin() const { return head_; }
    // The held pixel column shown at x (0 the left edge).
    int heldAt(int x) const { return (head_ + x) % width_; }
    // The held pixel columns painted by the last show(), in order.
    const std::vector<int>& painted() const { return paintedColumns_; }
    const FrequencyRows& rows() const { return rows_; }
    // The ring column shown at pixel column x, or -1 where none is.
    int columnAt(const SpectrogramRing& ring, int x) const;

  private:
    // Paints a column's values into held pixel column x.
    void paintColumn(int x, const double* values);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    FrequencyRows rows_;
    ColourSteps steps_ = ColourSteps::decibels(-100, 0);
    std::vector<std::uint8_t> column_;
    // What the picture shows now, to tell a scroll from a redraw.
    const SpectrogramRing* ring_ = nullptr;
    std::uint64_t pushed_ = 0;
    int lines_ = -1;
    double df_ = 0;
    SpectrogramScale scale_;
    bool drawn_ = false;
    int head_ = 0; // the held column the next new one takes: the oldest shown
    std::vector<int> paintedColumns_;
};

// A mark on one of the picture's axes: its pixel position and its text.
struct AxisMark {
    double position;
    std::string text;
};

// Frequency marks down the picture's left edge (row positions): 1, 2, 5 × 10ⁿ steps on a
// linear axis, decades on a logarithmic one, about one per 60 rows at most.
std::vector<AxisMark> frequencyMarks(const FrequencyRows& rows, double df, int nline);
// Time marks along the bottom (pixel columns): the time of the column at every 120 pixels
// from 60 pixels left of the right edge on.
std::vector<AxisMark> timeMarks(const SpectrogramPicture& picture, const SpectrogramRing& ring);
// Level marks of the colour bar from bottom to top (positions 0 … 1 up the bar).
std::vector<AxisMark> levelMarks(const SpectrogramScale& scale);
// What the cursor at pixel (x, y) reads: time, frequency and level of the line shown there
// (ring columns of values: powers, or coherences when coherence is set);
// empty where no column is. unit as the spectra's ("V" → "dBV").
std::string cursorReadout(const SpectrogramPicture& picture, const SpectrogramRing& ring, double df,
                          int x, int y, bool coherence, const std::string& unit);

} // namespace tavo
