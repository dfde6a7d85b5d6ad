/*
 * Turns frame readings into labelled texts. Each ReadingText carries a JSON key, a Japanese
 * display name, a formatted number (empty when absent or non-finite), a unit and the value. Local
 * helpers scale values, convert them to decibels and format them without a negative zero. Group
 * builders make the channel, calibrated, full-scale, pair and harmonic lists. readingsJson nests
 * these lists into one JSON object with min/max blocks, and readingDefinition and
 * failureInJapanese map display names and failure codes to Japanese explanations.
 */
#include "measure/readings_text.h"

#include "measure/formatted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tavo {

namespace {

// An absent, NaN or infinite value yields no text, which shows as null in JSON.
std::optional<std::string> formatted(const char* format, std::optional<double> x) {
    if (!x || !std::isfinite(*x)) return std::nullopt;
    // "-0.00" becomes "0.00", but "-0.01" keeps its sign because '1' is outside "-0.".
    std::string text = tavo::formatted(format, *x);
    // A value that rounds to zero reads 0, not −0.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::optional<double> decibels(std::optional<double> volts, double reference) {
    // A missing, zero or negative value has no decibels. A 1 V RMS reads 0 dBV, and a THD ratio of
    // 0.001 reads −60 dB.
    if (!volts || !(*volts > 0)) return std::nullopt;
    return 20 * std::log10(*volts / reference);
}

std::optional<double> times(std::optional<double> x, double factor) {
    if (!x) return std::nullopt;
    return *x * factor;
}

ReadingText reading(std::string key, std::string name, const char* format, std::optional<double> x,
                    std::string unit) {
    // value is kept only when the number formatted, so a non-finite x leaves both empty.
    ReadingText t{std::move(key), std::move(name), formatted(format, x), std::move(unit), {}};
    if (t.number) t.value = x;
    return t;
}

// 1 V reads 20·log10(1/0.7746), which is +2.22 dBu.
constexpr double kDbuReference = 0.7745966692414834; // √0.6 V: 1 mW into 600 Ω

void jsonObject(std::string& out, const std::vector<ReadingText>& texts) {
    out += '{';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        // Numbers go in bare, and absent ones as null.
        out += '"' + texts[i].key + "\": " + texts[i].number.value_or("null");
    }
    out += '}';
}

} // namespace

std::vector<ReadingText> channelTexts(const ChannelReadings& r) {
    // The keys become the members of each channel's JSON object. Readings shown in several units
    // share one display name, which is what readingDefinition looks up. Ratios become percent
    // (×100) and dB (20·log10).
    return {
        reading("rms_v", "実効値", "%.6g", r.rms, "V"),
        reading("rms_dbv", "実効値", "%.2f", decibels(r.rms, 1), "dBV"),
        reading("rms_dbu", "実効値", "%.2f", decibels(r.rms, kDbuReference), "dBu"),
        reading("peak_v", "ピーク", "%.6g", r.peak, "V"),
        reading("crest", "波高率", "%.3f", r.crest, ""),
        reading("dc_v", "直流", "%.6g", r.dc, "V"),
        reading("frequency_hz", "基本波周波数", "%.4f", r.frequency, "Hz"),
        reading("level_v", "基本波", "%.6g", r.level, "V"),
        reading("level_dbv", "基本波", "%.2f", decibels(r.level, 1), "dBV"),
        reading("thd_percent", "THD", "%.4f", times(r.thd, 100), "%"),
        reading("thd_db", "THD", "%.2f", decibels(r.thd, 1), "dB"),
        reading("thdn_percent", "THD+N", "%.4f", times(r.thdn, 100), "%"),
        reading("thdn_db", "THD+N", "%.2f", decibels(r.thdn, 1), "dB"),
        reading("sinad_db", "SINAD", "%.2f", r.sinad, "dB"),
        reading("snr_db", "SNR", "%.2f", r.snr, "dB"),
        reading("sfdr_db", "SFDR", "%.2f", r.sfdr, "dB"),
        reading("enob_bits", "ENOB", "%.2f", r.enob, "bits"),
        reading("imd_percent", "IMD", "%.4f", times(r.imd, 100), "%"),
        reading("imd_db", "IMD", "%.2f", decibels(r.imd, 1), "dB"),
        reading("imd_d3_percent", "IMD (3次)", "%.4f", times(r.imdThird, 100), "%"),
    };
}

std::vector<ReadingText> calibratedTexts(const ChannelReadings& r, const ChannelCalibration& c) {
    const std::string unit = unitSymbol(c.unit);
    // Each present voltage is converted into the calibrated unit through inUnit.
    auto scaled = [&c](std::optional<double> volts) -> std::optional<double> {
        if (!volts) return std::nullopt;
        return inUnit(c, *volts);
    };
    auto spl = [&c, &scaled](std::optional<double> volts) -> std::optional<double> {
        const std::optional<double> p = scaled(volts);
        // dB SPL is produced only for a positive reading calibrated in pascals.
        if (c.unit != CalibratedUnit::Pascal || !p || !(*p > 0)) return std::nullopt;
        return soundPressureLevel(*p);
    };
    return {
        reading("rms_unit", "実効値 (校正)", "%.6g", scaled(r.rms), unit),
        reading("rms_db_spl", "実効値 (校正)", "%.2f", spl(r.rms), "dB SPL"),
        reading("level_unit", "基本波 (校正)", "%.6g", scaled(r.level), unit),
        reading("level_db_spl", "基本波 (校正)", "%.2f", spl(r.level), "dB SPL"),
    };
}

std::vector<ReadingText> fullScaleTexts(const ChannelReadings& r, double fullScale) {
    // A non-positive full scale marks a non-live input, and then both dBFS readings are empty.
    const bool live = fullScale > 0;
    return {
        reading("rms_dbfs", "実効値 (dBFS)", "%.2f",
                live ? decibels(r.rms, fullScale / std::sqrt(2.0)) : std::nullopt, "dBFS"),
        reading("peak_dbfs", "ピーク (dBFS)", "%.2f",
                live ? decibels(r.peak, fullScale) : std::nullopt, "dBFS"),
    };
}

std::vector<ReadingText> pairTexts(const FrameReadings& r, double fs) {
    // A delay of 0.0005 s at 48 kHz reads 0.5000 ms and 24.000 samples.
    return {
        reading("phase_deg", "位相 ChB − ChA", "%.2f", r.phase, "°"),
        reading("delay_ms", "ChBの遅れ", "%.4f", times(r.delay, 1000), "ms"),
        reading("delay_samples", "ChBの遅れ", "%.3f", times(r.delay, fs), "samples"),
    };
}

const char* readingDefinition(const std::string& name) {
    struct Definition {
        const char* name;
        const char* text;
    };
    static constexpr Definition kDefinitions[] = {
        {"実効値", "読んだすべてのフレームの標本の二乗平均の平方根"},
        {"ピーク", "読んだすべてのフレームの標本の絶対値の最大"},
        {"波高率", "ピーク値÷実効値"},
        {"直流", "読んだすべてのフレームの標本の平均"},
        {"基本波周波数", "フレームの3周期からfs/"
                         "2までで最大の正弦波成分の周波数。標本への4パラメータの正弦波当てはめで求"
                         "める (IEEE 1241)"},
        {"基本波", "当てはめた正弦波の実効値"},
        {"THD",
         "測定帯域内の高調波 (第2〜第100、折り返しを含む) の実効値÷基本波の実効値 (IEC 60268-3)"},
        {"THD+N", "当てはめた基本波と直流を除いた残差の測定帯域内の実効値÷全体の実効値 (AES17)"},
        {"SINAD", "全体の電力÷残差の電力 (−20 log10 THD+N)"},
        {"SNR", "基本波の電力÷雑音の電力 (測定帯域内の残差から高調波を除いたもの)"},
        {"SFDR", "基本波の振幅÷測定帯域内で最大のほかの成分の振幅"},
        {"ENOB", "log2(フルスケール幅÷(残差の実効値×√12))"
                 "。フルスケールが不明なら正弦波の振幅を用い、データの語長を超えない (IEEE 1241)"},
        {"高調波", "強い順の高調波と、基本波に対するそのレベル"},
        {"IMD", "2信号の混変調 (IEC 60268-3)。SMPTE: 高い信号の側帯波 (±1〜3次) "
                "の実効値÷高い信号の実効値。CCIF: 差音 f2−f1 の振幅÷2信号の振幅の和"},
        {"IMD (3次)", "CCIF: 3次の積 2f1−f2 と 2f2−f1 の振幅の和÷2信号の振幅の和"},
        {"測定帯域", "雑音と歪みを積分する帯域と、雑音の重み付け"},
        {"位相 ChB − ChA", "ChAの基本波の周波数でのChBの位相からChAの位相を引いた値"},
        {"ChBの遅れ", "相互相関が最大になる遅れを標本の間まで補間した値。正ならChBが遅れる。周期的"
                      "な信号では求まらない"},
        {"実効値 (dBFS)", "ライブ入力で、フルスケールの正弦波の実効値を0 dBとした実効値 (AES17)"},
        {"ピーク (dBFS)", "ライブ入力で、フルスケールを0 dBとしたピーク値"},
        {"実効値 (校正)", "校正した単位での実効値。Paでは音圧レベル (dB SPL, 基準20 µPa) も"},
        {"基本波 (校正)", "校正した単位での基本波の実効値。Paでは音圧レベルも"},
    };
    // Only an exact display name matches; any other name gets "".
    for (const Definition& d : kDefinitions)
        if (name == d.name) return d.text;
    return "";
}

std::vector<ReadingText> harmonicTexts(const ChannelReadings& r) {
    std::vector<ReadingText> texts;
    for (const HarmonicReading& h : r.harmonics) {
        const std::string order = std::to_string(h.order);
        // The third harmonic gives key "h3_db" and name "第3高調波".
        texts.push_back(reading("h" + order + "_db", "第" + order + "高調波", "%.2f",
                                decibels(h.ratio, 1), "dB"));
    }
    return texts;
}

std::string harmonicsSummary(const ChannelReadings& r, std::size_t most) {
    std::vector<HarmonicReading> strongest = r.harmonics;
    // The sort is descending by ratio, and the stable sort keeps the reading order among equal
    // ratios.
    std::stable_sort(
        strongest.begin(), strongest.end(),
        [](const HarmonicReading& a, const HarmonicReading& b) { return a.ratio > b.ratio; });
    std::string text;
    // most limits the entries examined, so a harmonic skipped for having no dB still uses up a
    // place.
    for (std::size_t i = 0; i < strongest.size() && i < most; ++i) {
        const std::optional<std::string> db = formatted("%.1f", decibels(strongest[i].ratio, 1));
        if (!db) continue;
        if (!text.empty()) text += ", ";
        text += "H" + std::to_string(strongest[i].order) + " " + *db + " dB";
    }
    return text;
}

std::string readingsJson(const FrameReadings& r, double fs) {
    // A full channel object reopens jsonObject's output to add harmonics, imd_kind and
    // not_measurable; the min/max objects stay flat.
    auto channel = [&](const ChannelReadings& c, bool full) {
        std::string out;
        jsonObject(out, channelTexts(c));
        if (!full) return out;
        // This relies on jsonObject always ending with '}'.
        out.pop_back();
        out += ", \"harmonics\": [";
        for (std::size_t i = 0; i < c.harmonics.size(); ++i) {
            const HarmonicReading& h = c.harmonics[i];
            if (i > 0) out += ", ";
            out += "{\"order\": " + std::to_string(h.order) + ", \"frequency_hz\": " +
                   formatted("%.4f", std::optional<double>(h.frequency)).value_or("null") +
                   ", \"level_db\": " + formatted("%.2f", decibels(h.ratio, 1)).value_or("null") +
                   ", \"percent\": " +
                   formatted("%.4f", std::optional<double>(h.ratio * 100)).value_or("null") + "}";
        }
        out += "], \"imd_kind\": " +
               (c.imdKind.empty() ? std::string("null") : "\"" + c.imdKind + "\"");
        out += ", \"not_measurable\": " +
               (c.failure.empty() ? std::string("null") : "\"" + c.failure + "\"") + "}";
        return out;
    };
    auto pair = [&](const std::optional<double>& phase, const std::optional<double>& delay) {
        // A FrameReadings holding only phase and delay lets pairTexts also serve the min and max
        // pairs.
        FrameReadings p;
        p.phase = phase;
        p.delay = delay;
        std::string out;
        jsonObject(out, pairTexts(p, fs));
        return out;
    };
    const std::optional<std::string> top =
        formatted("%.6g", std::optional<double>(bandTop(r.band, fs)));
    std::string out = "{\"ChA\": " + channel(r.channel[0], true) +
                      ", \"ChB\": " + channel(r.channel[1], true) +
                      ", \"pair\": " + pair(r.phase, r.delay);
    out +=
        ", \"band_hz\": [" + formatted("%.6g", std::optional<double>(r.band.low)).value_or("null") +
        ", " + top.value_or("null") + "], \"weighting\": " +
        (r.band.weighting == NoiseWeighting::None ? std::string("null")
                                                  : "\"" + weightingName(r.band.weighting) + "\"");
    for (std::size_t ch = 0; ch < 2; ++ch) {
        const std::optional<std::string> scale =
            r.scale[ch].fullScale > 0
                ? formatted("%.6g", std::optional<double>(r.scale[ch].fullScale))
                : std::nullopt;
        // Writes full_scale_a_v and full_scale_b_v, each null without a positive full scale.
        out += std::string(", \"full_scale_") + (ch == 0 ? "a" : "b") +
               "_v\": " + scale.value_or("null");
    }
    out += ", \"records\": " + std::to_string(r.records);
    // The min and max blocks hold each channel's and the pair's extreme readings over the records.
    out += ", \"min\": {\"ChA\": " + channel(r.lowest[0], false) +
           ", \"ChB\": " + channel(r.lowest[1], false) +
           ", \"pair\": " + pair(r.pairLowest.phase, r.pairLowest.delay) + "}";
    out += ", \"max\": {\"ChA\": " + channel(r.highest[0], false) +
           ", \"ChB\": " + channel(r.highest[1], false) +
           ", \"pair\": " + pair(r.pairHighest.phase, r.pairHighest.delay) + "}";
    out += '}';
    return out;
}

std::string failureInJapanese(const std::string& reason) {
    using namespace notmeasurable;
    static const std::pair<const char*, const char*> reasons[] = {
        {kTooShort, "記録が短すぎます"},
        {kNotFinite, "サンプルに有限でない値があります"},
        {kOnlyDc, "直流のほかに信号がありません"},
        {kNoTone, "fs/2より下に正弦波がありません"},
        {kBelowLowest, "最も強い成分が記録の3周期より低い周波数にあります"},
        {kNoFit, "正弦波の当てはめが収束しません"},
        {kTooFewPeriods, "正弦波が記録に3周期ありません"},
        {kUnderNoise, "周りの雑音より25 dB以上高い正弦波がありません"},
        {kTooFewTones, "正弦波がありません"},
    };
    for (const auto& [english, japanese] : reasons)
        if (reason == english) return japanese;
    // A code not in the table is returned unchanged.
    return reason;
}

} // namespace tavo
