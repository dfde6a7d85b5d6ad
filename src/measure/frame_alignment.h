#pragma once
// A frame of both channels with ChB's delay after ChA taken out, computed from the recorded
// samples around it, for sources that are read frame by frame (file playback): the frame's
// ChA is the recorded ChA at the frame's points, its ChB the recorded ChB at the same
// moments, interpolated between samples where the delay is fractional. The same
// DelayCompensation as in a stream does it, so a file and a live input agree.

#include <cstdint>
#include <functional>
#include <vector>

namespace tavo {

// Reads n points of both channels from point from on; points the recording does not hold
// are read as silence by the reader. False when reading failed.
using SpanReader = std::function<bool(std::int64_t from, std::int64_t n, double* a, double* b)>;

// Fills a and b with n points from start on, ChB moved earlier by delayMs (ChB's delay after
// ChA, in ms). scratch keeps its room between calls. False when read failed.
bool alignedFrame(const SpanReader& read, std::int64_t start, std::int64_t n, double delayMs,
                  double rate, double* a, double* b, std::vector<double>& scratch);

} // namespace tavo
