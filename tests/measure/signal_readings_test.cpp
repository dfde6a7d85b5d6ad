// The readings of test signals whose true values are known, against references numpy computes
// from the definitions (tone_reference.py beside this file): signals that break an easy
// implementation — a spur, a second tone, aliased harmonics, hum, pink noise, a square wave,
// a tone near DC, too few periods, noise alone — at the frame lengths users run, down to the
// default N = 256. Then the window's path: the readings do not depend on how the screens
// window, correct or average the frames.
#include "instrument/readings_follower.h"
#include "measure/readings_text.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

struct Setup {
    int n = 0, frames = 0;
    double fs = 0;
    MeasurementBand band;
    SignalScale scale;
};

struct Signal {
    Setup setup;
    std::vector<double> a, b;
    std::map<std::string, std::optional<double>> reference;
};

std::vector<double> samples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<std::size_t>(in.tellg());
    std::vector<double> x(bytes / 8);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(x.data()), static_cast<std::streamsize>(x.size() * 8));
    return x;
}

Signal makeSignal(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / ("tavo_tone_" + name);
    fs::create_directories(dir);
    const std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                                "/tests/measure/tone_reference.py " + name + " " + dir.string();
    Signal s;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return s;
    }
    std::ifstream setup(dir / "setup.txt");
    std::string weighting;
    setup >> s.setup.n >> s.setup.frames >> s.setup.fs >> s.setup.band.low >> s.setup.band.high >>
        weighting >> s.setup.scale.fullScale >> s.setup.scale.bits;
    s.setup.band.weighting = weightingNamed(weighting).value_or(NoiseWeighting::None);
    s.a = samples(dir / "a.bin");
    s.b = samples(dir / "b.bin");
    std::ifstream ref(dir / "reference.txt");
    std::string key, value;
    while (ref >> key >> value)
        s.reference[key] = value == "none" ? std::nullopt : std::optional<double>(std::stod(value));
    return s;
}

FrameReadings readAll(const Signal& s) {
    ReadingsAverage average;
    average.setBand(s.setup.band);
    average.setScale(0, s.setup.scale);
    average.setScale(1, s.setup.scale);
    const auto n = static_cast<std::size_t>(s.setup.n);
    for (int f = 0; f < s.setup.frames; ++f) {
        const std::size_t at = static_cast<std::size_t>(f) * n;
        average.add(s.a.data() + at, s.b.data() + at, s.setup.n, s.setup.fs);
    }
    return average.readings();
}

std::optional<double> decibels(std::optional<double> ratio) {
    if (!ratio || !(*ratio > 0)) return std::nullopt;
    return 20 * std::log10(*ratio);
}

// A reading as the reference names it, and how near it must come.
struct Reading {
    std::optional<double> value;
    double tolerance;
};

Reading readingOf(const FrameReadings& r, const std::string& key) {
    const ChannelReadings& c = r.channel[0];
    if (key == "thd") return {c.thd, 5e-5}; // 0.005 % absolute
    if (key == "thdn_db") return {decibels(c.thdn), 0.1};
    if (key == "sinad_db") return {c.sinad, 0.1};
    if (key == "snr_db") return {c.snr, 0.1};
    if (key == "sfdr_db") return {c.sfdr, 0.1};
    if (key == "frequency") return {c.frequency, 0.001};
    if (key == "level") return {c.level, 1e-4};
    if (key == "enob") return {c.enob, 0.05};
    if (key == "phase_deg") return {r.phase, 0.01};
    if (key == "imd") return {c.imd, 2e-5}; // 0.002 % absolute
    if (key == "imd_d3") return {c.imdThird, 2e-5};
    if (key == "delay_samples")
        return {r.delay ? std::optional<double>(*r.delay * r.fs) : std::nullopt, 0.05};
    ADD_FAILURE() << "no reading " << key;
    return {};
}

class KnownSignals : public ::testing::TestWithParam<const char*> {};

TEST_P(KnownSignals, ReadAsTheDefinitionsSay) {
    const Signal s = makeSignal(GetParam());
    ASSERT_FALSE(s.a.empty());
    ASSERT_FALSE(s.reference.empty());
    const FrameReadings r = readAll(s);
    for (const auto& [key, expected] : s.reference) {
        SCOPED_TRACE(key);
        const Reading got = readingOf(r, key);
        if (!expected) {
            EXPECT_FALSE(got.value.has_value()) << "read " << got.value.value_or(0);
            continue;
        }
        ASSERT_TRUE(got.value.has_value()) << "not measurable: " << r.channel[0].failure;
        EXPECT_NEAR(*got.value, *expected, got.tolerance);
    }
    // Where there is no tone, no tone reading says otherwise, and the reason is given.
    if (s.reference.count("frequency") && !s.reference.at("frequency")) {
        const ChannelReadings& c = r.channel[0];
        EXPECT_FALSE(c.failure.empty());
        for (const auto* v : {&c.level, &c.thd, &c.thdn, &c.sinad, &c.snr, &c.sfdr, &c.enob})
            EXPECT_FALSE(v->has_value());
        EXPECT_TRUE(c.rms.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KnownSignals,
                         ::testing::Values("spur", "second_tone", "aliased", "near_nyquist", "pink",
                                           "hum", "square", "harmonics_256", "harmonics_1024",
                                           "harmonics_4096", "harmonics_65536", "pure_256",
                                           "pure_700_256", "low_10_3", "unresolved_20_1024",
                                           "noise_white", "noise_pink", "noise_band", "silence",
                                           "dc", "quantized_16", "weighted_a", "delay_noise",
                                           "delay_tone", "imd_smpte", "imd_ccif"),
                         [](const auto& info) { return std::string(info.param); });

TEST(KnownSignalsDetail, TheHarmonicsAreListedAndTheDominantOneComesFirst) {
    const Signal s = makeSignal("aliased");
    const FrameReadings r = readAll(s);
    const ChannelReadings& c = r.channel[0];
    ASSERT_GE(c.harmonics.size(), 2u);
    // Harmonic 2 of 15 kHz folds to 18 kHz, harmonic 3 to 3 kHz.
    EXPECT_EQ(c.harmonics[0].order, 2);
    EXPECT_NEAR(c.harmonics[0].frequency, 18000, 0.01);
    EXPECT_NEAR(c.harmonics[0].ratio, 0.01, 1e-5);
    EXPECT_EQ(c.harmonics[1].order, 3);
    EXPECT_NEAR(c.harmonics[1].frequency, 3000, 0.01);
    EXPECT_NEAR(c.harmonics[1].ratio, 0.005, 1e-5);
    EXPECT_EQ(harmonicsSummary(c, 2), "H2 -40.0 dB, H3 -46.0 dB");
}

TEST(KnownSignalsDetail, ASquareWavesHarmonicsBeyondTheTenthAllCount) {
    const Signal s = makeSignal("square");
    const ChannelReadings c = readAll(s).channel[0];
    ASSERT_TRUE(c.thd && c.thdn);
    // Without noise the residual is the harmonics: THD+N, relative to the total, is THD
    // relative to the fundamental seen from the total, THD / √(1 + THD²).
    EXPECT_NEAR(20 * std::log10(*c.thd / std::sqrt(1 + *c.thd * *c.thd)), 20 * std::log10(*c.thdn),
                0.1);
    EXPECT_EQ(c.harmonics.back().order, 20); // the band's last below 20 kHz
}

// The readings of one signal through the window's path, at the panel's settings.
struct WindowSetting {
    const char* name;
    int window; // a panel button, or -1 for a menu shape
    std::optional<WindowShape> shape;
    const char* average; // "", "pwr sp", "TIME", "EXP", "PEAK"
    bool corrected;
};

std::vector<ReadingText> windowReadings(const WindowSetting& w, int n) {
    Bench bench;
    Analyzer& a = bench.a;
    a.setframelength(n);
    a.rectime = n / 48000.0;
    a.settiming();
    if (w.shape)
        a.setwindow(*w.shape);
    else
        a.cmdwin_click(w.window);
    a.ampcorr = w.corrected;
    const std::string mode = w.average;
    if (!mode.empty()) {
        if (mode == "EXP")
            a.setexpavg(8);
        else if (mode == "PEAK")
            a.setpeakhold();
        else
            a.cmdavgmode_click(mode == "TIME" ? 0 : 1);
        EXPECT_EQ(a.avgmode, mode);
        a.panel.hsavg.setValue(16);
        a.cmdavgon_click();
    }
    a.cmdstart_click();
    FrameReadingsFollower follower;
    std::mt19937 rng(5);
    std::normal_distribution<double> g(0, 1e-7);
    for (int f = 0; f < 16; ++f) {
        for (int i = 0; i < n; ++i) {
            // Whole frames of one steady signal, so TIME averaging keeps it.
            const double t = 2 * M_PI * 997 * i / 48000.0;
            a.wave(i, 0) = std::sin(t + 0.3) + 0.01 * std::sin(2 * t + 0.6) +
                           0.005 * std::sin(3 * t + 0.9) + (mode == "TIME" ? 0 : g(rng));
            a.wave(i, 1) = a.wave(i, 0);
        }
        a.analyseframe();
        follower.follow(a);
    }
    return channelTexts(follower.readings().channel[0]);
}

TEST(WindowReadings, TheScreensWindowAveragingAndCorrectionChangeNothing) {
    const WindowSetting settings[] = {
        {"RECT", 0, {}, "", false},
        {"HANI", 1, {}, "pwr sp", false},
        {"Hamming", -1, WindowShape::Hamming, "pwr sp", true},
        {"Kaiser2", -1, WindowShape::Kaiser, "EXP", false},
        {"FlatTop", -1, WindowShape::FlatTop, "PEAK", true},
        {"BlackmanHarris", -1, WindowShape::BlackmanHarris, "TIME", false},
    };
    for (int n : {256, 4096}) {
        const std::vector<ReadingText> first = windowReadings(settings[0], n);
        for (const WindowSetting& w : settings) {
            SCOPED_TRACE(std::string(w.name) + " N " + std::to_string(n));
            const std::vector<ReadingText> texts = windowReadings(w, n);
            ASSERT_EQ(texts.size(), first.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // Levels, distortion and the tone to the printed digit; THD+N and SNR hold
                // the noise, which differs between the averagings' frames.
                const std::string& key = texts[i].key;
                if (key.rfind("thdn", 0) == 0 || key == "snr_db" || key == "sinad_db" ||
                    key == "enob_bits" || key == "sfdr_db")
                    continue;
                if (key == "rms_v" || key.rfind("rms_", 0) == 0 || key == "peak_v" ||
                    key == "crest" || key == "dc_v" || key == "level_v")
                    continue; // the noise moves the last digits of the levels
                EXPECT_EQ(texts[i].number, first[i].number) << key;
            }
            const auto thd = std::find_if(texts.begin(), texts.end(), [](const ReadingText& t) {
                return t.key == "thd_percent";
            });
            ASSERT_TRUE(thd->value);
            EXPECT_NEAR(*thd->value, 1.1180, 0.005);
        }
    }
}

TEST(WindowReadings, APureSineAtTheDefaultsReadsNoDistortion) {
    Bench bench;
    Analyzer& a = bench.a;
    FrameReadingsFollower follower;
    for (int f = 0; f < 4; ++f) {
        for (int i = 0; i < a.npoint; ++i) {
            a.wave(i, 0) = std::sin(2 * M_PI * 19.3 * (i + f * a.npoint) / a.npoint);
            a.wave(i, 1) = 0;
        }
        a.analyseframe();
        follower.follow(a);
    }
    const FrameReadings r = follower.readings();
    ASSERT_TRUE(r.channel[0].thd) << r.channel[0].failure;
    EXPECT_LT(*r.channel[0].thd * 100, 0.001);
    // ChB is silent: nothing of it, and no phase or delay, is read as a number.
    EXPECT_FALSE(r.channel[1].thd.has_value());
    EXPECT_FALSE(r.phase.has_value());
    EXPECT_FALSE(r.delay.has_value());
}

TEST(WindowReadings, ANewAverageStartsTheReadingsAfresh) {
    Bench bench;
    Analyzer& a = bench.a;
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(4);
    a.cmdavgon_click();
    a.cmdstart_click();
    FrameReadingsFollower follower;
    auto frame = [&](double amplitude) {
        for (int i = 0; i < a.npoint; ++i) {
            a.wave(i, 0) = amplitude * std::sin(2 * M_PI * 19.3 * i / a.npoint);
            a.wave(i, 1) = a.wave(i, 0);
        }
        a.analyseframe();
        follower.follow(a);
    };
    frame(1);
    frame(1);
    EXPECT_EQ(follower.readings().records, 2);
    a.cmdavgon_click(); // off
    a.cmdavgon_click(); // on again, paused until START begins a new average
    frame(0.5);
    EXPECT_EQ(follower.readings().records, 2); // a frame analyzed while held joins nothing
    a.cmdstart_click();
    frame(0.5);
    const FrameReadings r = follower.readings();
    EXPECT_EQ(r.records, 1);
    ASSERT_TRUE(r.channel[0].level);
    EXPECT_NEAR(*r.channel[0].level, 0.5 / std::sqrt(2.0), 1e-9);
}

// The rule for a tone, from both sides: a sine standing 35 dB above the noise in one line of
// the frame is read, one standing 15 dB above it is not.
TEST(ToneRule, ASineIsReadOnlyWhereItStandsClearOfTheNoiseBesideIt) {
    const int n = 4096;
    const double sigma = 0.01;
    for (const double margin : {35.0, 15.0}) {
        SCOPED_TRACE(margin);
        // A line of white noise holds 2σ²/N; the sine A²/2.
        const double amplitude = std::sqrt(4 * sigma * sigma / n * std::pow(10, margin / 10));
        std::mt19937 rng(21);
        std::normal_distribution<double> g(0, sigma);
        std::vector<double> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = amplitude * std::sin(2 * M_PI * 1234.5 * i / 48000) + g(rng);
        ReadingsAverage average;
        average.add(x.data(), x.data(), n, 48000);
        const ChannelReadings c = average.readings().channel[0];
        EXPECT_EQ(c.frequency.has_value(), margin > kToneMargin) << c.failure;
        if (c.frequency) {
            EXPECT_NEAR(*c.frequency, 1234.5, 0.5);
        }
    }
}

TEST(ReadingsSpread, TheLowestAndHighestOverTheFramesBracketTheMean) {
    ReadingsAverage average;
    std::vector<double> x(4096);
    for (double amplitude : {1.0, 2.0, 1.5}) {
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = amplitude * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 48000);
        average.add(x.data(), x.data(), 4096, 48000);
    }
    const FrameReadings r = average.readings();
    ASSERT_TRUE(r.lowest[0].level && r.highest[0].level && r.channel[0].level);
    EXPECT_NEAR(*r.lowest[0].level, 1 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(*r.highest[0].level, 2 / std::sqrt(2.0), 1e-9);
    // The level is the power mean's: √((1 + 4 + 2.25) / 3 / 2).
    EXPECT_NEAR(*r.channel[0].level, std::sqrt((1 + 4 + 2.25) / 6), 1e-9);
    const std::string json = readingsJson(r, 48000);
    EXPECT_NE(json.find("\"records\": 3"), std::string::npos);
    EXPECT_NE(json.find("\"min\": {\"ChA\": {"), std::string::npos);
}

TEST(MeasurementBands, NamesAndWeightingsReadAsTheStandardsGiveThem) {
    struct Case {
        const char* text;
        std::optional<double> low, high;
    };
    for (const Case c :
         {Case{"20:20000", 20, 20000}, Case{"400:", 400, INFINITY}, Case{"22:22000", 22, 22000},
          Case{"20000:20", {}, {}}, Case{"-5:100", {}, {}}, Case{"abc", {}, {}}}) {
        SCOPED_TRACE(c.text);
        const std::optional<MeasurementBand> b = bandNamed(c.text);
        ASSERT_EQ(b.has_value(), c.low.has_value());
        if (b) {
            EXPECT_EQ(b->low, *c.low);
            EXPECT_EQ(b->high, *c.high);
        }
    }
    // IEC 61672-1's table: A at 100 Hz −19.1 dB, 10 kHz −2.5 dB; C at 31.5 Hz −3.0 dB;
    // ITU-R BS.468-4: +12.2 dB at 6.3 kHz, −19.8 dB at 100 Hz, each to its table's 0.1 dB.
    struct Point {
        NoiseWeighting w;
        double f, db;
    };
    for (const Point p :
         {Point{NoiseWeighting::A, 100, -19.1}, Point{NoiseWeighting::A, 10000, -2.5},
          Point{NoiseWeighting::C, 31.5, -3.0}, Point{NoiseWeighting::Ccir468, 6300, 12.2},
          Point{NoiseWeighting::Ccir468, 100, -19.8}})
        EXPECT_NEAR(10 * std::log10(weightingGain(p.w, p.f)), p.db, 0.1)
            << weightingName(p.w) << " at " << p.f;
}

} // namespace
} // namespace tavo::test
