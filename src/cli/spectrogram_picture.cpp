/*
 * Builds the spectrogram picture frame by frame. add() sums each frame's spectra into the column
 * its index maps to, and paints the finished column into levels_ when the next frame maps to a new
 * column. png() paints the last column still being summed, turns each row's colour numbers into
 * RGB through the colour map, and attaches texts() as the PNG's text chunks.
 */
#include "cli/spectrogram_picture.h"

#include "measure/colour_map.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tavo::cli {

namespace {

// Up to ten significant digits with trailing zeros dropped, so 48000 prints as "48000" and 0.05 as
// "0.05".
std::string number(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", x);
    return buffer;
}

} // namespace

SpectrogramPicture::SpectrogramPicture(const SpectrogramFrames& frames, const PictureScale& scale)
    : frames_(frames), scale_(scale),
      columns_(static_cast<int>(std::clamp<long long>(frames.count, 1, scale.width))),
      rows_(scale.height, frames.rate / static_cast<double>(frames.n),
            static_cast<int>(frames.nline), scale.logarithmic) {
    // A count of at least 1 keeps add() from dividing by zero and keeps count - 1 a valid last
    // index.
    frames_.count = std::max<long long>(1, frames_.count);
    // Coherence always spans 0 to 1, whatever dB bounds were given.
    if (frames_.signal == SpectrogramSignal::Coherence) {
        scale_.bottom = 0;
        scale_.top = 1;
    }
    // Lines run from 0 to nline inclusive, so there are nline + 1 values.
    const auto lines = static_cast<int>(frames_.nline) + 1;
    sum_.reset(lines);
    values_.assign(static_cast<std::size_t>(lines), 0.0);
    steps_ = frames_.signal == SpectrogramSignal::Coherence
                 ? ColourSteps::linear(0, 1)
                 : ColourSteps::decibels(scale_.bottom, scale_.top);
    // Holds one colour number for each picture row, which paint() fills for a single column at a
    // time.
    indices_.assign(static_cast<std::size_t>(scale_.height), 0);
    height_ = scale_.height;
    levels_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(height_), 0);
}

void SpectrogramPicture::paint(int column) {
    if (sum_.frames() == 0) return; // no frame fell here: the column keeps the lowest colour
    sum_.values(frames_.signal, values_.data());
    rows_.paint(values_.data(), steps_, indices_.data());
    for (int r = 0; r < height_; ++r)
        levels_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)] = indices_[static_cast<std::size_t>(r)];
    sum_.reset(sum_.lines());
}

void SpectrogramPicture::add(const Spectra& s) {
    // A recording longer than its header said lands in the last column.
    const long long index = std::min(added_, frames_.count - 1);
    // Frame i goes to column i · W / F, rounded down. With 3000 frames in 1200 columns, frame 5
    // goes to column 2 and frame 2999 to column 1199.
    const int column = static_cast<int>(static_cast<long double>(index) * columns_ / frames_.count);
    // The index only grows, so the column can only move right; once it does, the previous column
    // is complete.
    if (column != column_) {
        paint(column_);
        column_ = column;
    }
    const bool coherence = frames_.signal == SpectrogramSignal::Coherence;
    // Channels the chosen signal does not use are passed as null; the cross spectra go in only for
    // coherence.
    sum_.add(frames_.signal != SpectrogramSignal::ChB ? s.pwrsp[0] : nullptr,
             frames_.signal != SpectrogramSignal::ChA ? s.pwrsp[1] : nullptr,
             coherence ? s.crsre : nullptr, coherence ? s.crsim : nullptr);
    ++added_;
}

std::string SpectrogramPicture::png() {
    // The last column never saw a change of column, so it is painted here.
    paint(column_);
    const auto& colours = colourMap();
    const auto width = static_cast<std::size_t>(columns_);
    return encodePng(
        columns_, height_,
        [&](int y, Rgb* out) {
            const std::uint8_t* level = levels_.data() + static_cast<std::size_t>(y) * width;
            for (std::size_t x = 0; x < width; ++x) out[x] = colours[level[x]];
        },
        texts(), PngPacking::Fast);
}

std::vector<std::pair<std::string, std::string>> SpectrogramPicture::texts() const {
    const double df = frames_.rate / static_cast<double>(frames_.n);
    const long long shown = std::max<long long>(1, added_);
    const double first = static_cast<double>(frames_.start) / frames_.rate;
    // The span ends at the last frame's end. For example, 10 frames with start 0, hop 256 and n
    // 256 at 48000 Hz end at 2560 / 48000 ≈ 0.0533 s.
    const double last =
        static_cast<double>(frames_.start + (shown - 1) * frames_.hop + frames_.n) / frames_.rate;
    const bool log = rows_.logarithmic();
    const double low = log ? df : 0;
    const double high = static_cast<double>(frames_.nline) * df;
    const bool coherence = frames_.signal == SpectrogramSignal::Coherence;
    return {
        {"Title", "TAVO spectrogram"},
        {"Signal", signalName(frames_.signal)},
        {"N", std::to_string(frames_.n)},
        {"Sampling rate", number(frames_.rate) + " Hz"},
        {"Time span", number(first) + " s to " + number(last) + " s"},
        {"Frequency span",
         number(low) + " Hz to " + number(high) + " Hz" + (log ? ", logarithmic" : ", linear")},
        {"Level range", coherence
                            ? "coherence 0 to 1"
                            : number(scale_.bottom) + " dBV to " + number(scale_.top) + " dBV"},
        {"Frames", std::to_string(added_)},
        {"Software", "tavo-analyze"},
    };
}

} // namespace tavo::cli
