#pragma once
// The readings of an analyzed frame for both channels and the pair: each channel's levels from
// its samples and its fundamental, distortion and noise from its power spectrum, as
// signal_readings defines them; for the pair, ChB's phase relative to ChA at ChA's fundamental
// and ChB's delay after ChA: the lag at which their cross-correlation peaks, found from the
// cross spectrum's phase slope (the correlation is the cross spectrum's transform, and its
// peak lies where the spectrum's phase turns by the lag times the frequency), which gives
// fractions of a sample without transforming back.

#include "measure/signal_readings.h"

#include <array>
#include <optional>

namespace tavo {

class Analyzer;

// What a frame's readings are read from: N samples and lines 0 … K of both channels.
struct FrameView {
    int n = 0, k = 0;
    double df = 1;
    std::array<const double*, 2> wave{}, power{};
    const double* crossRe = nullptr;
    const double* crossIm = nullptr; // ChA times the conjugate of ChB
    const double* window = nullptr;  // the analysis window, N values
    int frames = 1;                  // power spectra averaged over this many frames
    double gain = 1; // the lines were divided by it (amplitude correction: the window's mean)
};

// The analyzer's current frame: its samples (the time average's with TIME averaging), its power
// and cross spectra (the average's with "pwr sp" averaging), its window.
FrameView frameView(const Analyzer& a);

struct FrameReadings {
    std::array<ChannelReadings, 2> channel;
    std::optional<double> phase; // degrees, ChB − ChA, −180 … 180
    std::optional<double> delay; // seconds, positive when ChB lags ChA
};

FrameReadings readFrame(const FrameView& v);

} // namespace tavo
