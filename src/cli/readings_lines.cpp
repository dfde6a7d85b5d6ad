/*
 * Turns each analyzed frame into one JSON Lines record. The band and the channels' scales are set
 * once at construction; each add clears the ReadingsAverage, feeds it only that frame, and writes
 * the frame's readings with its number and time through the streamed output.
 */
#include "cli/readings_lines.h"

#include <utility>

namespace tavo::cli {

ReadingsLines::ReadingsLines(const std::string& name, ReadingsContext context,
                             const MeasurementBand& band, const std::array<SignalScale, 2>& scale)
    : out_(name), context_(std::move(context)) {
    readings_.setBand(band);
    for (int ch = 0; ch < 2; ++ch) readings_.setScale(ch, scale[static_cast<std::size_t>(ch)]);
}

bool ReadingsLines::add(long long frame, double time, const double* a, const double* b, int n) {
    // Each frame on its own.
    readings_.clear();
    readings_.add(a, b, n, context_.rate);
    const std::string keys =
        "\"frame\": " + std::to_string(frame) + ", \"time_s\": " + jsonNumber(time);
    // The result is the streamed output's write, so false once writing has failed.
    return out_.write(readingsRecord(context_, keys, readings_.readings()) + "\n");
}

} // namespace tavo::cli
