#include "measure/readings_text.h"

#include "measure/formatted.h"

#include <cmath>
#include <cstdio>

namespace tavo {

namespace {

std::optional<std::string> formatted(const char* format, std::optional<double> x) {
    if (!x || !std::isfinite(*x)) return std::nullopt;
    std::string text = tavo::formatted(format, *x);
    // A value that rounds to zero reads 0, not −0.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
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
        {"rms_v", "実効値", formatted("%.6g", r.rms), "V"},
        {"rms_dbv", "実効値", formatted("%.2f", decibels(r.rms, 1)), "dBV"},
        {"rms_dbu", "実効値", formatted("%.2f", decibels(r.rms, kDbuReference)), "dBu"},
        {"peak_v", "ピーク", formatted("%.6g", r.peak), "V"},
        {"crest", "波高率", formatted("%.3f", r.crest), ""},
        {"dc_v", "直流", formatted("%.6g", r.dc), "V"},
        {"frequency_hz", "基本波周波数", formatted("%.4f", r.frequency), "Hz"},
        {"level_v", "基本波", formatted("%.6g", r.level), "V"},
        {"level_dbv", "基本波", formatted("%.2f", decibels(r.level, 1)), "dBV"},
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

std::vector<ReadingText> calibratedTexts(const ChannelReadings& r, const ChannelCalibration& c) {
    const std::string unit = unitSymbol(c.unit);
    auto scaled = [&c](std::optional<double> volts) -> std::optional<double> {
        if (!volts) return std::nullopt;
        return inUnit(c, *volts);
    };
    auto spl = [&c, &scaled](std::optional<double> volts) -> std::optional<double> {
        const std::optional<double> p = scaled(volts);
        if (c.unit != CalibratedUnit::Pascal || !p || !(*p > 0)) return std::nullopt;
        return soundPressureLevel(*p);
    };
    return {
        {"rms_unit", "実効値 (校正)", formatted("%.6g", scaled(r.rms)), unit},
        {"rms_db_spl", "実効値 (校正)", formatted("%.2f", spl(r.rms)), "dB SPL"},
        {"level_unit", "基本波 (校正)", formatted("%.6g", scaled(r.level)), unit},
        {"level_db_spl", "基本波 (校正)", formatted("%.2f", spl(r.level)), "dB SPL"},
    };
}

std::vector<ReadingText> fullScaleTexts(const ChannelReadings& r, double fullScale) {
    const bool live = fullScale > 0;
    return {
        {"rms_dbfs", "実効値 (dBFS)",
         formatted("%.2f", live ? decibels(r.rms, fullScale / std::sqrt(2.0)) : std::nullopt),
         "dBFS"},
        {"peak_dbfs", "ピーク (dBFS)",
         formatted("%.2f", live ? decibels(r.peak, fullScale) : std::nullopt), "dBFS"},
    };
}

std::vector<ReadingText> pairTexts(const FrameReadings& r, double fs) {
    return {
        {"phase_deg", "位相 ChB − ChA", formatted("%.2f", r.phase), "°"},
        {"delay_ms", "ChBの遅れ", formatted("%.4f", times(r.delay, 1000)), "ms"},
        {"delay_samples", "ChBの遅れ", formatted("%.3f", times(r.delay, fs)), "samples"},
    };
}

const char* readingDefinition(const std::string& name) {
    struct Definition {
        const char* name;
        const char* text;
    };
    static constexpr Definition kDefinitions[] = {
        {"実効値", "フレームの標本の二乗平均の平方根"},
        {"ピーク", "フレームの標本の絶対値の最大"},
        {"波高率", "ピーク値÷実効値"},
        {"直流", "フレームの標本の平均"},
        {"基本波周波数",
         "直流を除く最大のスペクトル線の周波数を、標本のフーリエ変換の頂点まで補間した値"},
        {"基本波", "基本波の線の実効値"},
        {"THD", "第2〜第10高調波の実効値÷基本波の実効値 (IEC 60268-3)"},
        {"THD+N", "直流と基本波を除く全成分の実効値÷直流を除く全体の実効値 (AES17)"},
        {"SINAD", "全体の電力÷基本波を除く電力 (−20 log10 THD+N)"},
        {"SNR", "基本波の電力÷雑音の電力 (直流・基本波・高調波を除く)"},
        {"SFDR", "基本波の線÷それ以外で最大の線"},
        {"ENOB", "(SINAD − 1.76 dB) ÷ 6.02 dB (IEEE 1241)"},
        {"位相 ChB − ChA", "ChAの基本波の周波数でのChBの位相からChAの位相を引いた値"},
        {"ChBの遅れ",
         "相互相関が最大になる遅れ (相互スペクトルの位相の傾きから)。正ならChBが遅れる"},
        {"実効値 (dBFS)", "ライブ入力で、フルスケールの正弦波の実効値を0 dBとした実効値 (AES17)"},
        {"ピーク (dBFS)", "ライブ入力で、フルスケールを0 dBとしたピーク値"},
        {"実効値 (校正)", "校正した単位での実効値。Paでは音圧レベル (dB SPL, 基準20 µPa) も"},
        {"基本波 (校正)", "校正した単位での基本波の実効値。Paでは音圧レベルも"},
    };
    for (const Definition& d : kDefinitions)
        if (name == d.name) return d.text;
    return "";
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
