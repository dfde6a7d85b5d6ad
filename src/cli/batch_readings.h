#pragma once
// The measurement readings of the frame a batch engine holds, as one line of JSON: first the
// keys that say what was analyzed and how (inputs, sampling rate, N, line spacing, window,
// method), then keys of the caller's (the frames averaged, or the frame's number and time),
// then the readings with the digits the window's panel shows (null where not measurable).

#include "cli/cli_options.h"
#include "measure/frame_readings.h"

#include <string>

namespace tavo::cli {

// What the readings were taken from.
struct ReadingsContext {
    std::string input, input2; // input2 empty: one recording feeds both channels
    double rate = 1;           // Hz
    long long n = 256;
    std::string window; // "RECT", "HANI" or "FORC:left-right"
    std::string method; // "fast", "normal" or "fft"
};

// The context of the options' analysis of a recording sampled at rate.
ReadingsContext readingsContext(const Options& o, double rate);

// The line spacing the window gives a frame of n points at rate: 1 / (n / rate), its record
// time's inverse, so the readings see the window's own number to the last bit.
double lineSpacing(long long n, double rate);

// A JSON number for a finite x, 15 significant digits; null otherwise.
std::string jsonNumber(double x);

// {context's keys, keys (", "-separated "key": value pairs, or empty), readings} on one line,
// without a line end.
std::string readingsRecord(const ReadingsContext& c, const std::string& keys,
                           const FrameReadings& r);

} // namespace tavo::cli
