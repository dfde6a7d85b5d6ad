/*
 * Builds the one-line JSON record of a frame's readings. readingsContext takes what was analyzed
 * from the options, and readingsRecord writes those keys, the caller's keys and then the readings'
 * own keys.
 */
#include "cli/batch_readings.h"

#include "cli/json_string.h"
#include "measure/readings_text.h"

#include <cmath>
#include <cstdio>

namespace tavo::cli {

ReadingsContext readingsContext(const Options& o, double rate) {
    ReadingsContext c;
    c.input = o.input;
    c.input2 = o.input2;
    c.rate = rate;
    c.n = o.n;
    c.window = windowWord(o);
    c.method = methodWord(o);
    return c;
}

double lineSpacing(long long n, double rate) {
    // Example: n = 1024 at 48000 Hz gives 1 / 0.021333… = 46.875 Hz.
    return 1 / (static_cast<double>(n) / rate);
}

std::string jsonNumber(double x) {
    // NaN and infinities have no JSON form, so they become null.
    if (!std::isfinite(x)) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return buffer;
}

std::string readingsRecord(const ReadingsContext& c, const std::string& keys,
                           const FrameReadings& r) {
    std::string out =
        "{\"input\": " + jsonString(c.input) +
        ", \"input2\": " + (c.input2.empty() ? std::string("null") : jsonString(c.input2)) +
        ", \"rate_hz\": " + jsonNumber(c.rate) + ", \"n\": " + std::to_string(c.n) +
        ", \"df_hz\": " + jsonNumber(lineSpacing(c.n, c.rate)) +
        ", \"window\": " + jsonString(c.window) + ", \"method\": " + jsonString(c.method) + ", ";
    if (!keys.empty()) out += keys + ", ";
    // The readings' own object, opened into this one.
    const std::string readings = readingsJson(r, c.rate);
    // Dropping the first character, the readings object's opening brace, lets its keys continue
    // this record and lets its closing brace close it.
    return out + readings.substr(1);
}

} // namespace tavo::cli
