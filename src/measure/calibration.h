#pragma once
// What a channel's volts stand for: a unit and the sensor's sensitivity in volts per unit (a
// microphone of 50 mV/Pa: Pa and 0.05), beside the volts at full scale the sound card sets.
// Levels then read in that unit too, sound pressures also in dB SPL (re 20 µPa). A calibrator
// of known level (94 dB SPL at 1 kHz, say) sets the sensitivity from what the channel reads.

#include <optional>
#include <string>

namespace tavo {

enum class CalibratedUnit { Volt, Pascal, MeterPerSecondSquared, StandardGravity };

struct ChannelCalibration {
    CalibratedUnit unit = CalibratedUnit::Volt;
    double sensitivity = 1; // volts per unit
};

// "V", "Pa", "m/s²", "g".
const char* unitSymbol(CalibratedUnit unit);
// The unit of a symbol; nullopt for none of them.
std::optional<CalibratedUnit> unitOfSymbol(const std::string& symbol);

// A level in volts, in the channel's unit.
double inUnit(const ChannelCalibration& c, double volts);
// The sound pressure level in dB SPL of an RMS pressure in pascals, and back.
double soundPressureLevel(double pascalRms);
double pascalOfLevel(double dbSpl);

// The sensitivity (volts per unit) that makes a reference of referenceRms units read so, from
// the volts RMS the channel measures of it; nullopt unless both are positive numbers.
std::optional<double> sensitivityFrom(double measuredVoltsRms, double referenceRms);

} // namespace tavo
