#include "measure/readings_text.h"

#include <cmath>
#include <cstdio>

namespace tavo {

namespace {

std::optional<std::string> formatted(const char* format, std::optional<double> x) {
    if (!x || !std::isfinite(*x)) return std::nullopt;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, *x);
    return std::string(buffer);
}

std::optional<double> decibels(std::optional<double> volts, double reference) {
    if (!volts || !(*volts > 0)) return std::nullopt;
    return 20 * std::log10(*volts / reference);
}

std::optional<double> times(std::optional<double> x, double factor) {
    if (!x) return std::nullopt;
    return *x * factor;
}

constexpr double kDbuReference = 0.7745966692414834; // √0.6 V: 1 mW into 600 Ω

void jsonObject(std::string& out, const std::vector<ReadingText>& texts) {
    out += '{';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"' + texts[i].key + "\": " + texts[i].number.value_or("null");
    }
    out += '}';
}

} // namespace

std::vector<ReadingText> channelTexts(const ChannelReadings& r) {
    return {
        {"rms_v", "RMS", formatted("%.6g", r.rms), "V"},
        {"rms_dbv", "RMS", formatted("%.2f", decibels(r.rms, 1)), "dBV"},
        {"rms_dbu", "RMS", formatted("%.2f", decibels(r.rms, kDbuReference)), "dBu"},
        {"peak_v", "Peak", formatted("%.6g", r.peak), "V"},
        {"crest", "Crest factor", formatted("%.3f", r.crest), ""},
        {"dc_v", "DC", formatted("%.6g", r.dc), "V"},
        {"frequency_hz", "Frequency", formatted("%.4f", r.frequency), "Hz"},
        {"level_v", "Fundamental", formatted("%.6g", r.level), "V"},
        {"level_dbv", "Fundamental", formatted("%.2f", decibels(r.level, 1)), "dBV"},
        {"thd_percent", "THD", formatted("%.4f", times(r.thd, 100)), "%"},
        {"thd_db", "THD", formatted("%.2f", decibels(r.thd, 1)), "dB"},
        {"thdn_percent", "THD+N", formatted("%.4f", times(r.thdn, 100)), "%"},
        {"thdn_db", "THD+N", formatted("%.2f", decibels(r.thdn, 1)), "dB"},
        {"sinad_db", "SINAD", formatted("%.2f", r.sinad), "dB"},
        {"snr_db", "SNR", formatted("%.2f", r.snr), "dB"},
        {"sfdr_db", "SFDR", formatted("%.2f", r.sfdr), "dB"},
        {"enob_bits", "ENOB", formatted("%.2f", r.enob), "bits"},
    };
}

std::vector<ReadingText> pairTexts(const FrameReadings& r, double fs) {
    return {
        {"phase_deg", "Phase ChB − ChA", formatted("%.2f", r.phase), "°"},
        {"delay_ms", "Delay of ChB", formatted("%.4f", times(r.delay, 1000)), "ms"},
        {"delay_samples", "Delay of ChB", formatted("%.3f", times(r.delay, fs)), "samples"},
    };
}

std::string readingsJson(const FrameReadings& r, double fs) {
    std::string out = "{\"ChA\": ";
    jsonObject(out, channelTexts(r.channel[0]));
    out += ", \"ChB\": ";
    jsonObject(out, channelTexts(r.channel[1]));
    out += ", \"pair\": ";
    jsonObject(out, pairTexts(r, fs));
    out += '}';
    return out;
}

} // namespace tavo
