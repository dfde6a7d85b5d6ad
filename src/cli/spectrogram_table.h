#pragma once
// The spectrogram of a whole recording as comma-separated text: one line per analyzed frame
// with that frame's own levels (never averaged), timed by its first point. Written as the
// frames come, so a recording of any length gives its table in bounded memory.

#include "cli/batch_engine.h"
#include "cli/streamed_output.h"
#include "measure/spectrogram_levels.h"

#include <string>
#include <vector>

namespace tavo::cli {

class SpectrogramTable {
  public:
    // Lines 0 … nline, df apart, of signal, into the output name ("-" the standard output).
    SpectrogramTable(const std::string& name, SpectrogramSignal signal, double df, long long nline);

    // Writes the line of the frame starting at time (s); the heading goes before the first.
    // False once the output has failed.
    bool add(double time, const Spectra& s);
    // Completes the output; 0 or the file error code.
    int finish() { return out_.finish(); }
    int error() const { return out_.error(); }

  private:
    StreamedOutput out_;
    SpectrogramSignal signal_;
    double df_;
    int nline_;
    bool started_ = false;
    std::vector<double> levels_;
};

} // namespace tavo::cli
