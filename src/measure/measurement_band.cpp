/*
 * Implements the band's weighting gains, name parsing and display text. Each network's raw |H(f)|²
 * is computed by a helper, and weightingGain divides it by the same curve's value at 1 kHz, so
 * every weighted gain is exactly 1 there. bandNamed parses the "LO:HI" form, and bandText formats
 * a band with its top clipped by bandTop.
 */
#include "measure/measurement_band.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tavo {

namespace {

double squared(double x) {
    return x * x;
}

// |H(f)|² of IEC 61672-1's A and C networks (their analog poles), not yet normalized.
double aPower(double f) {
    const double f2 = f * f;
    // The A network has four zeros at 0 Hz, so it rises with f⁸ (f2⁴). The C network has two, so
    // it rises with f⁴.
    const double num = squared(squared(12194.0) * f2 * f2);
    const double den = squared(f2 + squared(20.6)) * (f2 + squared(107.7)) * (f2 + squared(737.9)) *
                       squared(f2 + squared(12194.0));
    return num / den;
}

double cPower(double f) {
    const double f2 = f * f;
    const double num = squared(squared(12194.0) * f2);
    const double den = squared(f2 + squared(20.6)) * squared(f2 + squared(12194.0));
    return num / den;
}

// ITU-R BS.468-4's response in its closed form, R(f) = 1.246332637532143e-4 · f / √(h1² + h2²),
// squared; the standard's +18.2 dB is what the normalization at 1 kHz gives.
double ccirPower(double f) {
    const double h1 = -4.737338981378384e-24 * std::pow(f, 6) +
                      2.043828333606125e-15 * std::pow(f, 4) - 1.363894795463638e-7 * f * f + 1;
    const double h2 = 1.306612257412824e-19 * std::pow(f, 5) -
                      2.118150887518656e-11 * std::pow(f, 3) + 5.559488023498642e-4 * f;
    return squared(1.246332637532143e-4 * f) / (h1 * h1 + h2 * h2);
}

// %g drops trailing zeros, so 20000 reads "20 kHz", 1500 reads "1.5 kHz" and 20 reads "20 Hz".
std::string hertzText(double f) {
    char buffer[32];
    if (f >= 1000)
        std::snprintf(buffer, sizeof buffer, "%g kHz", f / 1000);
    else
        std::snprintf(buffer, sizeof buffer, "%g Hz", f);
    return buffer;
}

} // namespace

double bandTop(const MeasurementBand& b, double fs) {
    // At fs = 44100 the top is 20000 Hz; at fs = 32000 it is 16000 Hz. An infinite high, as from
    // "10:", always becomes fs/2.
    return std::min(b.high, fs / 2);
}

double weightingGain(NoiseWeighting w, double f) {
    // Zero, negative or NaN frequencies give gain 0 for every weighting, None included.
    if (!(f > 0)) return 0;
    switch (w) {
    case NoiseWeighting::None:
        return 1;
    case NoiseWeighting::A:
        return aPower(f) / aPower(1000);
    case NoiseWeighting::C:
        return cPower(f) / cPower(1000);
    case NoiseWeighting::Ccir468:
        return ccirPower(f) / ccirPower(1000);
    }
    // Reached only by a value outside the enumerators, which is then treated as unweighted.
    return 1;
}

std::string weightingName(NoiseWeighting w) {
    switch (w) {
    case NoiseWeighting::A:
        return "A";
    case NoiseWeighting::C:
        return "C";
    case NoiseWeighting::Ccir468:
        return "CCIR";
    case NoiseWeighting::None:
        break;
    }
    return "";
}

std::optional<NoiseWeighting> weightingNamed(const std::string& name) {
    std::string upper;
    // Each byte is cast to unsigned char, because std::toupper requires a value representable as
    // unsigned char (or EOF).
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "A") return NoiseWeighting::A;
    if (upper == "C") return NoiseWeighting::C;
    if (upper == "CCIR" || upper == "CCIR468" || upper == "CCIR-468" || upper == "468")
        return NoiseWeighting::Ccir468;
    if (upper == "NONE" || upper == "FLAT" || upper == "Z") return NoiseWeighting::None;
    return std::nullopt;
}

std::optional<MeasurementBand> bandNamed(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // An empty side takes the given default. Trailing text, a non-finite value or a negative value
    // makes the side invalid.
    auto number = [](const std::string& s, double empty) -> std::optional<double> {
        if (s.empty()) return empty;
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
        return v;
    };
    const auto low = number(text.substr(0, colon), 0);
    // "10:" gives 10 … ∞, ":" gives 0 … ∞, and "20:20" is rejected because high must exceed low.
    const auto high = number(text.substr(colon + 1), std::numeric_limits<double>::infinity());
    if (!low || !high || !(*high > *low)) return std::nullopt;
    // A parsed band is always unweighted; the weighting is set separately.
    MeasurementBand b;
    b.low = *low;
    b.high = *high;
    return b;
}

std::string bandText(const MeasurementBand& b, double fs) {
    // The top comes from bandTop, so an open band reads its fs/2 edge rather than infinity.
    std::string text = hertzText(b.low) + " – " + hertzText(bandTop(b, fs));
    if (b.weighting != NoiseWeighting::None) text += ", " + weightingName(b.weighting);
    return text;
}

} // namespace tavo
