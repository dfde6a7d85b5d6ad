#include "cli/readings_lines.h"

#include <utility>

namespace tavo::cli {

ReadingsLines::ReadingsLines(const std::string& name, ReadingsContext context)
    : out_(name), context_(std::move(context)) {}

bool ReadingsLines::add(long long frame, double time, BatchEngine& engine) {
    const FrameReadings r = readFrame(engineFrameView(engine, context_.rate, 1));
    const std::string keys =
        "\"frame\": " + std::to_string(frame) + ", \"time_s\": " + jsonNumber(time);
    return out_.write(readingsRecord(context_, keys, r) + "\n");
}

} // namespace tavo::cli
