#pragma once
// The band a noise or distortion reading integrates over, and the noise weighting applied
// within it. The readings' own setting, independent of the frame's analyzed lines: by default
// 20 Hz … 20 kHz (AES17), clipped to half the sampling frequency.
//
// Weightings, as power gains |H(f)|² normalized to 0 dB at 1 kHz:
// - A and C: the analog responses of IEC 61672-1;
// - CCIR: the noise weighting of ITU-R BS.468-4 (CCIR 468), +12.2 dB at 6.3 kHz.

#include <optional>
#include <string>

namespace tavo {

enum class NoiseWeighting { None, A, C, Ccir468 };

struct MeasurementBand {
    double low = 20;     // Hz
    double high = 20000; // Hz; clipped to fs/2 where it lies above
    NoiseWeighting weighting = NoiseWeighting::None;

    bool operator==(const MeasurementBand&) const = default;
};

// The band's edges at sampling frequency fs: low … min(high, fs/2).
double bandTop(const MeasurementBand& b, double fs);

// The weighting's power gain at f Hz (1 for None).
double weightingGain(NoiseWeighting w, double f);

// "A", "C", "CCIR" or "" for none.
std::string weightingName(NoiseWeighting w);
// The weighting a name stands for (case-insensitive "A", "C", "CCIR", "none"); empty when the
// name is none of them.
std::optional<NoiseWeighting> weightingNamed(const std::string& name);

// The band "LO:HI" in Hz (e.g. "20:20000", "10:" for 10 Hz up to fs/2, "400:" for a 400 Hz
// high-pass); empty when the text is not such a band (negative, reversed, not numbers).
std::optional<MeasurementBand> bandNamed(const std::string& text);

// How the band reads beside a reading at sampling frequency fs: "20 Hz – 20 kHz", with ", A"
// when weighted.
std::string bandText(const MeasurementBand& b, double fs);

} // namespace tavo
