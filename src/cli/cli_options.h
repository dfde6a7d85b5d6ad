#pragma once
// The command line of tavo-analyze: what to read, how to analyze it and where the result
// goes, checked completely before any file is opened.

#include "analysis/frame_spec.h"
#include "analysis/window_shapes.h"
#include "cli/frame_averager.h"
#include "cli/output_choice.h"
#include "measure/measurement_band.h"

#include <string>
#include <vector>

namespace tavo::cli {

// Exit codes of the program.
inline constexpr int kExitDone = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitInput = 3;
inline constexpr int kExitOutput = 4;

// The largest spectrogram picture either way, pixels.
inline constexpr int kMaxPictureSide = 16384;

using tavo::Method;

struct Options {
    std::string input, input2; // input2 empty when one file feeds both channels; "-" stdin
    std::string mode = "SPEC"; // the window's dispmode: TIME SPEC CORR CRSP XFER COH nyq
    int ch = 0;                // 0 ChA, 1 ChB, 2 the cross pair
    int view = 0;              // as OutputChoice::view
    // Spectra smoothed over 1/smooth octave (SPEC, CRSP, XFER); 0: as analyzed.
    int smooth = 0;
    // The picture's transfer function drawn only at lines of at least this coherence; 0: all.
    double coherenceBlanking = 0;
    long long n = 256;
    Method method = Method::Fast;
    int window = 0; // 0 RECT, 1 HANI, 2 FORC, 3 a shape of the Analysis menu
    long long forceLeft = 0, forceRight = 0;
    WindowShape shape = WindowShape::Hamming; // window 3: which shape
    double beta = 0;                          // and Kaiser's β
    bool amplitudeCorrection = false;         // the lines divided by the window's coherent gain
    AverageMode average = AverageMode::Power;
    int expTau = 8;          // the exponential average's time constant, frames
    long long hop = 0;       // points between frame starts
    long long start = 0;     // first point of the first frame
    long long frames = -1;   // frames to analyze at most; -1 all
    bool pairs = false;      // a single text file holds ChA, ChB pairs
    bool skipBad = false;    // drop text lines with a bad field instead of refusing the file
    bool allowShort = false; // analyze a sound file cut short instead of refusing it
    std::string out = "-";   // "-" is the standard output
    std::string png;         // empty: no picture
    // The spectrogram instead of the saved frame: a *.png picture or a *.csv table ("-" the
    // standard output); empty for the ordinary analysis.
    std::string spectrogram;
    bool spectrogramPng = false;
    double dbBottom = -100, dbTop = 0; // the picture's colour scale, dB
    int width = 1200, height = 400;    // the picture's size at most, pixels
    bool logAxis = false;              // logarithmic frequency rows
    // The measurement readings as JSON instead of the saved frame: a *.json or *.jsonl file
    // ("-" the standard output); empty for the ordinary analysis.
    std::string measure;
    bool perFrame = false; // one line of readings per frame instead of those after the last
    MeasurementBand band;  // the readings' band and noise weighting
    // ChB's delay after ChA taken out before the analysis, ms (0: none), or found in the
    // recording's first points (delayAuto).
    double delayMs = 0;
    bool delayAuto = false;
    // The saved frame's form, and the CSV's extras (an axis column, LF line ends).
    OutputFormat format = OutputFormat::Csv;
    bool axisColumn = false, lf = false;
    // One file per output in outDir (empty: the one output of mode, ch and view to out). The
    // first output is also in mode, ch and view.
    std::string outDir;
    std::vector<OutputChoice> outputs;
    // Every recording named, each analyzed on its own into outDir (a folder stands for the
    // recordings in it); empty unless --each is given.
    std::vector<std::string> each;
};

struct ParseOutcome {
    bool run = false; // false: exit with code after printing text
    int code = kExitDone;
    std::string text; // help or version (standard output) or the error (standard error)
};

// Reads the analysis window, "RECT", "HANI" or "FORC:left-right" (points), or a shape of the
// Analysis menu, "hamming", "blackman-harris", "flattop" or "kaiser:BETA" (any case; scipy's
// names "hann", "blackmanharris" and "flattop" too), into options.window, the force range or
// the shape, checked for frames of n points; false with the reason (to follow the option's
// name) otherwise.
bool readWindow(const std::string& text, long long n, Options& options, std::string& why);

// True for the frame lengths the analyzer's own transforms know (256, 512, 1024).
bool builtInSize(long long n);

// The frame the options analyze: N, method, window and correction.
FrameSpec frameSpec(const Options& o);
// The method as --method names it: fast, normal or fft.
std::string methodWord(const Options& options);
// The window as readWindow reads it: "RECT", "HANI", "FORC:10-200", "hamming",
// "blackman-harris", "flattop" or "kaiser:8.6".
std::string windowWord(const Options& options);

// Reads the averaging, "none", "time", "pwr", "fourier", "exp:TAU" (frames, 1 … 100000) or
// "peak" (any case), into options.average and expTau; false with the reason otherwise.
bool readAverage(const std::string& text, Options& options, std::string& why);
// The averaging as readAverage reads it: none, time, pwr, fourier, exp:8 or peak.
std::string averageWord(const Options& options);

// Parses and checks argv; on success fills options and returns run = true.
ParseOutcome parseOptions(int argc, const char* const* argv, Options& options);

} // namespace tavo::cli
