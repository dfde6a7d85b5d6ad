#pragma once
// The readings as the Measurements panel shows them and tavo-analyze writes them: one entry
// per quantity with its key, its name, its number formatted to the digits shown and its unit,
// so the panel and the batch program's JSON say the same digits. A reading that could not be
// made has no number.

#include "measure/calibration.h"
#include "measure/frame_readings.h"

#include <optional>
#include <string>
#include <vector>

namespace tavo {

struct ReadingText {
    std::string key;                   // JSON key: "thd_percent"
    std::string name;                  // "THD", "実効値" (the window shows it in English too)
    std::optional<std::string> number; // "1.1180"; empty when not measurable
    std::string unit;                  // "%"
    std::optional<double> value;       // the number unrounded, when there is one
};

// A channel's readings (levels in V RMS, dBV re 1 V RMS and dBu re 0.7746 V RMS).
std::vector<ReadingText> channelTexts(const ChannelReadings& r);
// A channel's RMS and fundamental in its calibrated unit, and as sound pressure levels in
// dB SPL (a unit other than Pa has none).
std::vector<ReadingText> calibratedTexts(const ChannelReadings& r, const ChannelCalibration& c);
// A channel's RMS and peak in dBFS on a live input whose full scale is fullScale volts (the RMS
// relative to a full-scale sine's, AES17); no numbers without a live input (fullScale 0).
std::vector<ReadingText> fullScaleTexts(const ChannelReadings& r, double fullScale);
// The pair's readings at sampling frequency fs.
std::vector<ReadingText> pairTexts(const FrameReadings& r, double fs);

// What a reading's name means, in one sentence (for the panel's help); empty for none.
const char* readingDefinition(const std::string& name);

// Why a channel's tone readings are missing (ChannelReadings::failure, as the JSON's
// not_measurable gives it) in the window's own language, Japanese; a reason it does not know
// comes back as it is.
std::string failureInJapanese(const std::string& reason);

// Each harmonic's level re the fundamental: "h2_db" … in order.
std::vector<ReadingText> harmonicTexts(const ChannelReadings& r);
// The `most` strongest harmonics, strongest first: "H2 −40.0 dB, H3 −46.0 dB".
std::string harmonicsSummary(const ChannelReadings& r, std::size_t most);

// {"ChA": {...}, "ChB": {...}, "pair": {...}, "band_hz": [low, high], "weighting": …,
// "full_scale_a_v": …, "full_scale_b_v": …, "records": M, "min": {…}, "max": {…}} with the numbers
// as written above (null where not measurable), each channel with its "harmonics" list
// (order, frequency_hz, level_db, percent) and "not_measurable" (the reason, or null), the
// lowest and highest of each reading over the records in "min" and "max"; on one line.
std::string readingsJson(const FrameReadings& r, double fs);

} // namespace tavo
