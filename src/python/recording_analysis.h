#pragma once
// The analysis tavo-analyze runs over a recording, with everything one pass computes kept as
// arrays: the (averaged) spectra, power and cross spectra, the three correlations, the time
// frame and the measurement readings. The frames, the engine and the averaging are the batch
// program's own, so the numbers are those of tavo-analyze for the same arguments.

#include "cli/cli_options.h"
#include "cli/sample_stream.h"
#include "measure/frame_readings.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavo::python {

// A refused analysis, recording or saved file: kind tells which Python exception it becomes,
// code the file error number where a reader or the writer gave one (0 otherwise).
struct AnalysisError : std::runtime_error {
    enum class Kind { Value, Read, Write };
    AnalysisError(Kind k, const std::string& message, int c = 0)
        : std::runtime_error(message), kind(k), code(c) {}
    Kind kind;
    int code;
};

struct Analysis {
    long long n = 0, k = 0;                     // points per frame, lines 0 … k
    long long frames = 0;                       // frames analyzed
    double fs = 0, df = 0;                      // sampling frequency and line spacing, Hz
    cli::Options options;                       // what was asked (mode, view and outputs unused)
    std::vector<double> wave[2];                // the time frame (its average with TIME)
    std::vector<double> specre[2], specim[2];   // cosine and sine sums, lines 0 … k
    std::vector<double> pwrsp[2], crsre, crsim; // power and cross spectra
    std::vector<double> corr[3];                // lags −N/2 … N/2: ChA, ChB, cross
    double normalizer[3] = {0, 0, 0};           // what the saved file divides them by
    ReadingsState readingState; // what the readings add up from, kept for combining parts
    FrameReadings readings;
};

// The analysis settings in tavo-analyze's words: method "fast", "normal" or "fft"; window
// as --window reads it (cli::readWindow); average as --average (cli::readAverage); hop 0 for
// N; frames -1 for all; corrected: amplitude correction. Checked as tavo-analyze checks its
// options; throws AnalysisError (Value) with the reason.
cli::Options analysisSettings(long long n, const std::string& method, const std::string& window,
                              const std::string& average, long long hop, long long start,
                              long long frames, bool corrected = false);

// Analyzes first (and second for ChB, when given) with the settings, measuring the readings
// of every frame where measure is true (as tavo-analyze --measure does). names: the files'
// names, empty for arrays. Throws AnalysisError: Read when a file fails or holds no complete
// frame, Value for settings and for arrays.
Analysis analyzeRecording(cli::SampleStream& first, cli::SampleStream* second,
                          const cli::Options& o, const std::string& name = {},
                          const std::string& name2 = {}, bool measure = true);

// One analysis of the frames of several parts of a recording (each analyzed with the same
// settings, in their order): the averages are the frame-weighted means of the parts' averages,
// the mean of all their frames, and what stays a single frame's comes from the last part.
Analysis combineAnalyses(const std::vector<const Analysis*>& parts);

// The reader's message (NAME, a line break, the text) as one English line, "NAME: text", and
// the file error number it carries (0 for none).
std::string readerMessage(const std::string& message, int& code);

// Opens a recording file for analyzeRecording; throws AnalysisError (Read). allowShort reads a
// sound file cut short as far as it goes instead of refusing it.
std::unique_ptr<cli::SampleStream> openRecording(const std::string& path, bool pairs, bool skipBad,
                                                 bool allowShort = false);

// The saved-frame file text of the analysis for one screen's mode ("TIME", "SPEC", "CORR",
// "CRSP", "XFER", "COH", "NYQ"), channel (0 A, 1 B, 2 the pair; -1 the mode's default) and
// view (0 MAG, 1 PHASE, 2 REAL, 3 IMAG; for XFER also 4 UNWRAPPED, 5 GROUPDELAY), smoothed over
// 1/smooth octave (0: not smoothed), as tavo-analyze writes it.
std::string savedFrameText(const Analysis& r, const std::string& mode, int ch, int view,
                           int smooth = 0);

} // namespace tavo::python
