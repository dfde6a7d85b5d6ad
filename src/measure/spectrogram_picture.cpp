/*
 * Paints spectrogram ring columns into a width × height picture of colour indices, and builds the
 * axis marks and the cursor text for it. show() compares the ring, its line count, df, the scale
 * and the push count with what it last drew. Any change, a push count that went back, or at least
 * width new columns makes it repaint everything. Otherwise it paints only the new columns, each
 * into the held column at head_, which then advances, so the picture scrolls as a ring.
 * columnAt(), timeMarks() and cursorReadout() map a shown pixel column back to a ring column.
 */
#include "measure/spectrogram_picture.h"

#include "measure/colour_map.h"
#include "measure/formatted.h"
#include "measure/spectrogram_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavo {

namespace {

std::string frequencyText(double f) {
    if (f >= 1000) return formatted("%g kHz", f / 1000);
    return formatted("%g Hz", f);
}

// The step of 1, 2 or 5 × 10ⁿ nearest above span / count.
double niceStep(double span, int count) {
    // max(1, count) keeps a zero count from dividing by zero. For example, span 100 with count 5
    // gives raw 20, decade 10 and a step of 20, while count 3 gives raw 33.3 and a step of 50.
    const double raw = span / std::max(1, count);
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= raw) return m * decade;
    return 10 * decade;
}

} // namespace

void SpectrogramPicture::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the held picture. Any other size clears it and sets drawn_ to false,
    // so the next show() redraws.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    head_ = 0;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    column_.assign(static_cast<std::size_t>(height_), 0);
    drawn_ = false;
}

void SpectrogramPicture::paintColumn(int x, const double* values) {
    rows_.paint(values, steps_, column_.data());
    for (int r = 0; r < height_; ++r)
        pixels_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = column_[static_cast<std::size_t>(r)];
}

void SpectrogramPicture::show(const SpectrogramRing& ring, double df,
                              const SpectrogramScale& scale) {
    paintedColumns_.clear();
    const int lines = ring.lines();
    // When a ring reset makes the push count go back, this unsigned difference wraps to a huge
    // value. The redraw test then catches that case through ring.pushed() < pushed_.
    const std::uint64_t fresh = ring.pushed() - pushed_;
    const bool redraw = !drawn_ || &ring != ring_ || lines != lines_ || df != df_ ||
                        !(scale == scale_) || ring.pushed() < pushed_ ||
                        fresh >= static_cast<std::uint64_t>(width_);
    pushed_ = ring.pushed();
    drawn_ = true;
    if (redraw) {
        ring_ = &ring;
        lines_ = lines;
        df_ = df;
        scale_ = scale;
        rows_ = FrequencyRows(height_, df, std::max(0, lines - 1), scale.logarithmic);
        steps_ = scale.coherence ? ColourSteps::linear(0, 1)
                                 : ColourSteps::decibels(scale.top - scale.span, scale.top);
        std::fill(pixels_.begin(), pixels_.end(), 0);
        head_ = 0;
        // The newest columns go at the right edge. With width 5 and 3 ring columns, x 2…4 are
        // painted, x 0 and 1 stay 0, and head_ 0 makes the left edge the origin.
        const int shown = std::min(ring.size(), width_);
        for (int i = 0; i < shown; ++i)
            paintColumn(width_ - shown + i, ring.column(ring.size() - shown + i));
        for (int x = 0; x < width_; ++x) paintedColumns_.push_back(x);
        return;
    }
    // Each new column takes the oldest one's place, which becomes the right edge.
    const int count = std::min(static_cast<int>(fresh), ring.size());
    for (int i = 0; i < count; ++i) {
        paintColumn(head_, ring.column(ring.size() - count + i));
        paintedColumns_.push_back(head_);
        head_ = (head_ + 1) % width_;
    }
}

int SpectrogramPicture::columnAt(const SpectrogramRing& ring, int x) const {
    if (x < 0 || x >= width_) return -1;
    // With width 5 and ring size 3, x 2 maps to column 0 and x 1 to −1 (none).
    const int i = ring.size() - (width_ - x);
    return i >= 0 ? i : -1;
}

std::vector<AxisMark> frequencyMarks(const FrequencyRows& rows, double df, int nline) {
    std::vector<AxisMark> marks;
    const double fmax = df * nline;
    if (nline <= 0 || rows.height() < 2) return marks;
    if (rows.logarithmic()) {
        // Marks are placed at decades from the first power of ten at or above df. The 1.000001
        // factor lets fmax itself take a mark despite rounding; df 10 and fmax 20000 give marks at
        // 10, 100, 1000 and 10000.
        for (double f = std::pow(10.0, std::ceil(std::log10(df))); f <= fmax * 1.000001; f *= 10)
            marks.push_back({static_cast<double>(rows.rowOf(f)), frequencyText(f)});
        return marks;
    }
    const double step = niceStep(fmax, std::max(2, rows.height() / 60));
    for (double f = 0; f <= fmax * 1.000001; f += step)
        marks.push_back({rows.height() * (1 - f / fmax), frequencyText(f)});
    return marks;
}

std::vector<AxisMark> timeMarks(const SpectrogramPicture& picture, const SpectrogramRing& ring) {
    std::vector<AxisMark> marks;
    // The newest mark stands back from the right edge, so its text stays over the picture.
    for (int x = picture.width() - 61; x >= 0; x -= 120) {
        const int c = picture.columnAt(ring, x);
        if (c < 0) break;
        marks.push_back({static_cast<double>(x), formatted("%.2f s", ring.time(c))});
    }
    std::reverse(marks.begin(), marks.end());
    return marks;
}

std::vector<AxisMark> levelMarks(const SpectrogramScale& scale) {
    std::vector<AxisMark> marks;
    if (scale.coherence) {
        for (int i = 0; i <= 4; ++i) marks.push_back({i / 4.0, formatted("%g", i / 4.0)});
        return marks;
    }
    const double bottom = scale.top - scale.span;
    const double step = niceStep(scale.span, 5);
    // Marks start at the first multiple of step at or above bottom. The l == 0 test keeps "-0"
    // from being printed. Top 0 with span 100 gives −100 … 0 at positions 0, 0.2 … 1.
    for (double l = std::ceil(bottom / step) * step; l <= scale.top + 1e-9; l += step)
        marks.push_back({(l - bottom) / scale.span, formatted("%g", l == 0 ? 0.0 : l)});
    return marks;
}

std::string cursorReadout(const SpectrogramPicture& picture, const SpectrogramRing& ring, double df,
                          int x, int y, bool coherence, const std::string& unit) {
    const int c = picture.columnAt(ring, x);
    if (c < 0 || y < 0 || y >= picture.height()) return {};
    const double* values = ring.column(c);
    const int k = picture.rows().lineAt(values, y);
    const double level =
        levelOf(coherence ? SpectrogramSignal::Coherence : SpectrogramSignal::ChA, values[k]);
    std::string text = formatted("%.4f s   ", ring.time(c)) + frequencyText(k * df) + "   ";
    // NaN comes from a coherence with no power in a channel, and infinity from a power of zero.
    if (std::isnan(level))
        text += coherence ? "COH ---" : "---";
    else if (std::isinf(level))
        text += "-inf dB" + unit;
    else
        text += coherence ? formatted("COH %.4f", level) : formatted("%.2f dB", level) + unit;
    return text;
}

} // namespace tavo
