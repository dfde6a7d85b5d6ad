/*
 * Converts between volts, calibrated units and sound pressure levels, and maps unit symbols both
 * ways.
 */
#include "measure/calibration.h"

#include <cmath>

namespace tavo {

namespace {

constexpr double kReferencePressure = 20e-6; // Pa, 0 dB SPL

} // namespace

const char* unitSymbol(CalibratedUnit unit) {
    switch (unit) {
    case CalibratedUnit::Volt:
        return "V";
    case CalibratedUnit::Pascal:
        return "Pa";
    case CalibratedUnit::MeterPerSecondSquared:
        return "m/s²";
    case CalibratedUnit::StandardGravity:
        break;
    }
    // StandardGravity, and any value outside the enumerators, reads "g".
    return "g";
}

std::optional<CalibratedUnit> unitOfSymbol(const std::string& symbol) {
    for (const CalibratedUnit u :
         {CalibratedUnit::Volt, CalibratedUnit::Pascal, CalibratedUnit::MeterPerSecondSquared,
          CalibratedUnit::StandardGravity})
        if (symbol == unitSymbol(u)) return u;
    return std::nullopt;
}

double inUnit(const ChannelCalibration& c, double volts) {
    // At 0.05 V/Pa, 0.1 V reads 2 Pa.
    return volts / c.sensitivity;
}

double soundPressureLevel(double pascalRms) {
    // 1 Pa RMS gives about 94 dB SPL.
    return 20 * std::log10(pascalRms / kReferencePressure);
}

double pascalOfLevel(double dbSpl) {
    return kReferencePressure * std::pow(10.0, dbSpl / 20);
}

std::optional<double> sensitivityFrom(double measuredVoltsRms, double referenceRms) {
    // The negated comparisons also reject NaN.
    if (!(measuredVoltsRms > 0) || !(referenceRms > 0) || !std::isfinite(measuredVoltsRms) ||
        !std::isfinite(referenceRms))
        return std::nullopt;
    // A 94 dB SPL calibrator, about 1.002 Pa, read as 0.05 V gives about 0.0499 V/Pa.
    return measuredVoltsRms / referenceRms;
}

} // namespace tavo
