#pragma once
// The readings of every analyzed frame on its own (never averaged) as JSON Lines: one record
// per frame with its number (0 the first analyzed) and the time of its first point. Written
// as the frames come, so a recording of any length gives its lines in bounded memory.

#include "cli/batch_readings.h"
#include "cli/streamed_output.h"
#include "measure/frame_readings.h"

#include <array>

#include <string>

namespace tavo::cli {

class ReadingsLines {
  public:
    // Records of the context's analysis into the output name ("-" the standard output), read
    // in the band given with the channels' scales.
    ReadingsLines(const std::string& name, ReadingsContext context, const MeasurementBand& band,
                  const std::array<SignalScale, 2>& scale);

    // Writes the line of the frame a, b of n points, number frame, starting at time (s). False
    // once the output has failed.
    bool add(long long frame, double time, const double* a, const double* b, int n);
    // Completes the output; 0 or the file error code.
    int finish() { return out_.finish(); }

  private:
    StreamedOutput out_;
    ReadingsContext context_;
    ReadingsAverage readings_;
};

} // namespace tavo::cli
