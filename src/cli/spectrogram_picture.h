#pragma once
// The spectrogram of a whole recording as a picture: time from left to right, frequency from
// the bottom up, level as colour. The frames come one after another, as a stream gives them;
// column c shows the mean spectra of the frames whose place in the recording falls in its
// share (frame i of F goes to column i · W / F), so every frame counts once and the columns
// hold F / W frames each, spread evenly. A recording of fewer frames than W columns gives one
// column per frame: the picture is narrower.

#include "cli/batch_engine.h"
#include "cli/png_image.h"
#include "measure/frequency_rows.h"
#include "measure/spectrogram_levels.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavo::cli {

struct SpectrogramFrames {
    SpectrogramSignal signal = SpectrogramSignal::ChA;
    double rate = 1;       // sampling frequency, Hz
    long long n = 256;     // points per frame
    long long nline = 100; // lines 0 … nline
    long long hop = 256;   // points from one frame's start to the next
    long long start = 0;   // the first frame's first point
    long long count = 1;   // frames in the recording (at least 1)
};

struct PictureScale {
    int width = 1200, height = 400; // pixels at most (the width), exactly (the height)
    bool logarithmic = false;
    double bottom = -100, top = 0; // dB at the lowest and highest colour (not for coherence)
};

class SpectrogramPicture {
  public:
    SpectrogramPicture(const SpectrogramFrames& frames, const PictureScale& scale);

    // Takes the next frame's power and cross spectra.
    void add(const Spectra& s);
    // The PNG file bytes of the frames added (columns without a frame take the lowest colour),
    // with texts() as its text chunks. The picture is held as one colour number a pixel and
    // made RGB a row at a time as it is packed.
    std::string png();
    // What the picture shows, as PNG text chunks: signal, N, rate, time, frequency and level
    // spans.
    std::vector<std::pair<std::string, std::string>> texts() const;
    int columns() const { return columns_; }

  private:
    void paint(int column);

    SpectrogramFrames frames_;
    PictureScale scale_;
    int columns_;
    FrequencyRows rows_;
    SpectrumSum sum_;
    long long added_ = 0;
    int column_ = 0; // the column being summed
    int height_;
    std::vector<std::uint8_t> levels_; // colour numbers, rows from the top, left to right
    std::vector<double> values_;
    ColourSteps steps_ = ColourSteps::decibels(-100, 0);
    std::vector<std::uint8_t> indices_;
};

} // namespace tavo::cli
