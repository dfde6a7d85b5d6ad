#pragma once
// The spectrogram of a whole recording at a picture's width: column c holds the mean spectra
// of the frames (N points, one after another) that start in its share of the recording, so
// every sample of a long recording counts once, whatever the width. Computed a few frames at
// a time, so a window can show its progress and stop it.

#include "analysis/frame_kernel.h"
#include "analysis/frame_spec.h"
#include "measure/spectrogram_levels.h"
#include "measure/spectrogram_ring.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tavo {

class RecordingSpectrogram {
  public:
    // Copies n points from point start on into a (ChA) and b (ChB); false when it failed.
    using FrameReader =
        std::function<bool(std::int64_t start, std::int64_t n, double* a, double* b)>;

    struct Frames {
        std::int64_t points = 0; // the recording's length
        double rate = 1;         // its sampling frequency, Hz
        FrameSpec spec;          // the frame: N (lines 0 … K), window, correction
        double divisor = 1;      // samples are divided by it (the unit's value)
    };

    // At most columns columns (fewer when the recording holds fewer frame starts).
    RecordingSpectrogram(FrameReader read, Frames frames, SpectrogramSignal signal, int columns);

    // Analyzes up to count more frames; false when a read failed (the columns made so far
    // stay; done() stays false).
    bool step(int count);
    bool done() const { return column_ == columns_; }
    // Frames analyzed over frames in all, 0 … 1.
    double progress() const;
    std::int64_t totalFrames() const { return total_; }

    const SpectrogramRing& columns() const { return ring_; }
    double df() const { return frames_.rate / static_cast<double>(n_); }
    int nline() const { return nline_; }

  private:
    // The first frame start of column c.
    std::int64_t columnStart(int c) const;
    // The power of one channel's lines.
    void power(int ch, double* power);

    FrameReader read_;
    Frames frames_;
    std::int64_t n_;
    int nline_;
    FrameKernel kernel_;
    Array2D<double> specre_, specim_;
    SpectrogramSignal signal_;
    int columns_;
    SpectrogramRing ring_;
    SpectrumSum sum_;
    int column_ = 0;
    std::int64_t next_ = 0; // the next frame's start within the current column
    std::int64_t total_ = 0, analysed_ = 0;
    std::vector<double> a_, b_, pa_, pb_, cre_, cim_, values_;
};

} // namespace tavo
