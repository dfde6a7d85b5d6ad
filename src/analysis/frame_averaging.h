#pragma once
// The averagings of frames, over plain arrays, for every face that averages: the window's
// analyzer and the batch program's averager. Each folds a frame's values into the average and
// leaves the average in the frame's buffers, so what follows (the power step, the screens)
// reads the average.

#include "analysis/power_spectra.h"

#include <cstddef>

namespace tavo {

// The running mean of n values, n ≥ 1 counting the new one: ((n − 1)·mean + x) / n. With n = 1
// the old mean gets weight 0, so whatever the buffer held before a reset is dropped.
void foldMean(double* mean, double* x, std::size_t count, double n);

// The exponential average of time constant tau frames: mean + (x − mean) / tau; the first
// frame after a reset (n ≤ 1) is taken as it is.
void foldExponential(double* mean, double* x, std::size_t count, double n, double tau);

// foldMean and foldExponential over both channels' power spectra and the cross spectrum: the
// frame's lines (frame) into their averages (held), which the frame's buffers then hold.
void foldPowerMean(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines,
                   double n);
void foldPowerExponential(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines,
                          double n, double tau);

// Peak hold: each channel's power keeps its largest value per line. The cross spectrum of a
// line is that of the frame whose ChA power is held, so a transfer function reads one frame's
// ratio and the coherence stays within 0 … 1. n counts frames since the reset (1: the first).
void foldPeakHold(const PowerSpectra& held, const PowerSpectra& frame, std::size_t lines, double n);

} // namespace tavo
