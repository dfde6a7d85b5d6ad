// tavo-analyze --measure: the readings of a real recording as JSON that python's json module
// reads strictly (no NaN, no Infinity), the same digits as the window's readings of the same
// frames, null where nothing can be measured, one line per frame with --per-frame, and the
// writers' rules for its output.
#include "cli_fixtures.h"
#include "instrument/readings_follower.h"
#include "measure/readings_text.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <sstream>

namespace tavo::test {
namespace {

constexpr int kRate = 48000;

// A 997 Hz sine at half of full scale with 1 % second and 0.5 % third harmonic and noise 80 dB
// below it on ChA (THD √(1² + 0.5²) % = 1.118 %); on ChB the tone at a quarter of full scale
// 30° later with other noise. 16-bit samples, ChA and ChB interleaved.
std::vector<int> distortedTone(int points) {
    std::mt19937 rng(11);
    const double noise = 0.5 / std::numbers::sqrt2 * 1e-4;
    std::normal_distribution<double> g(0, noise);
    std::vector<int> s;
    for (int i = 0; i < points; ++i) {
        const double w = 2 * std::numbers::pi * 997 * i / kRate;
        const double a =
            0.5 * (std::sin(w) + 0.01 * std::sin(2 * w) + 0.005 * std::sin(3 * w)) + g(rng);
        const double b = 0.25 * std::sin(w - std::numbers::pi / 6) + g(rng);
        s.push_back(static_cast<int>(std::lround(a * 32768)));
        s.push_back(static_cast<int>(std::lround(b * 32768)));
    }
    return s;
}

std::string stereoWaveOf(const TempDir& dir, const std::string& name,
                         const std::vector<int>& samples) {
    WaveSpec w;
    w.chans = 2;
    w.rate = kRate;
    w.data = pcm16(samples);
    return dir.write(name, makeWave(w));
}

// The values python prints for expression (a tuple of the values wanted) over d: the file's
// one JSON object, or with lines the list of its lines' objects; sys.argv[2] is argument.
// Python refuses NaN and Infinity here, which JSON does not have; ok is false when it refuses
// the file.
struct Parsed {
    bool ok = false;
    std::string printed;
};
Parsed parsedByPython(const TempDir& dir, const std::string& file, bool lines,
                      const std::string& expression, const std::string& argument = "") {
    const std::string code =
        "import json, sys\n"
        "def strict(c): sys.exit('not JSON: ' + c)\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "d = [json.loads(l, parse_constant=strict) for l in text.split('\\n')[:-1]] if " +
        std::string(lines ? "True" : "False") +
        " else json.loads(text, parse_constant=strict)\n"
        "print(*(" +
        expression + "))\n";
    const std::string out = dir.file("python.txt");
    const std::string command = std::string(TAVO_PYTHON) + " -c " + quoted(code) + " " +
                                quoted(file) + " " + quoted(argument) + " >" + quoted(out);
    Parsed p;
    p.ok = std::system(command.c_str()) == 0;
    p.printed = slurp(out);
    return p;
}

// The readings part of a JSON object: from "ChA" to the object's end.
std::string readingsPart(const std::string& json) {
    const std::size_t from = json.find("\"ChA\": ");
    const std::size_t to = json.rfind('}');
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return json.substr(from, to - from);
}

// Frame f of N points from point start + f · hop of the interleaved samples into the window's
// analyzer, set up as tavo-analyze sets it: N points at 48 kHz, the Hanning window.
void setUpWindow(Analyzer& a, int n) {
    a.setframelength(n);
    a.rectime = static_cast<double>(n) / kRate;
    a.settiming();
    a.cmdwin_click(1);
    // A 16-bit WAVE file's scale, as its reader leaves it.
    a.source = "file";
    a.filefullscale = {1, 1};
    a.filebits = {16, 16};
}
void loadFrame(Analyzer& a, const std::vector<int>& s, int n, long long first) {
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch)
            a.wave(i, ch) = s[static_cast<std::size_t>(2 * (first + i) + ch)] / 32768.0;
}

struct Averaged {
    const char* name;
    const char* args;
    int n, frames;
    bool windowsDigits; // the window's own transform: the same digits
};
void PrintTo(const Averaged& c, std::ostream* os) {
    *os << c.name;
}

class MeasureAveraged : public ::testing::TestWithParam<Averaged> {
  protected:
    TempDir dir;
};

TEST_P(MeasureAveraged, ReadsTheDistortionAsTheWindowDoes) {
    const Averaged& c = GetParam();
    const std::vector<int> samples = distortedTone(16 * 1024 + 500);
    const std::string wav = stereoWaveOf(dir, "tone.wav", samples);
    const std::string json = dir.file("readings.json");
    const ProgramRun r = analyze(dir, quoted(wav) + " --window HANI --n " + std::to_string(c.n) +
                                          " " + c.args + " --measure " + quoted(json));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string text = slurp(json);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');

    const Parsed p = parsedByPython(
        dir, json, false,
        "d['ChA']['thd_percent'], d['ChA']['frequency_hz'], d['rate_hz'], d['n'], "
        "d['window'], d['average'], d['frames'], d['frames_averaged'], d['input2'] is None, "
        "d['input'] == sys.argv[2]",
        wav);
    ASSERT_TRUE(p.ok) << text;
    std::istringstream in(p.printed);
    double thd = 0, frequency = 0, rate = 0;
    long long n = 0, frames = 0, averaged = 0;
    std::string window, average, noSecond, named;
    in >> thd >> frequency >> rate >> n >> window >> average >> frames >> averaged >> noSecond >>
        named;
    ASSERT_FALSE(in.fail()) << p.printed;
    EXPECT_NEAR(thd, 1.118, 0.005);
    EXPECT_NEAR(frequency, 997, 0.001);
    EXPECT_EQ(rate, kRate);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(window, "HANI");
    EXPECT_EQ(average, "pwr");
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(averaged, c.frames);
    EXPECT_EQ(noSecond, "True");
    EXPECT_EQ(named, "True");

    if (!c.windowsDigits) return;
    // The window reading the same frames shows the same digits, whatever its transform.
    Bench bench;
    Analyzer& a = bench.a;
    setUpWindow(a, c.n);
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(c.frames);
    a.cmdavgon_click();
    a.cmdstart_click();
    FrameReadingsFollower follower;
    for (int f = 0; f < c.frames; ++f) {
        loadFrame(a, samples, c.n, static_cast<long long>(f) * c.n);
        a.analyseframe();
        follower.follow(a);
    }
    ASSERT_EQ(a.avgcount, c.frames);
    const std::string shown = readingsJson(follower.readings(), kRate);
    EXPECT_EQ(readingsPart(text), readingsPart(shown));
    EXPECT_NE(readingsPart(text), "");
}

INSTANTIATE_TEST_SUITE_P(Table, MeasureAveraged,
                         ::testing::Values(Averaged{"Fast", "", 1024, 16, true},
                                           Averaged{"Normal", "--method normal", 1024, 16, true},
                                           Averaged{"Fft", "--method fft", 4096, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurePerFrame, OneLinePerFrameWithItsOwnReadings) {
    TempDir dir;
    const int n = 1024, hop = 700, start = 100;
    const std::vector<int> samples = distortedTone(16 * 1024 + 500);
    const std::string wav = stereoWaveOf(dir, "tone.wav", samples);
    const std::string jsonl = dir.file("frames.jsonl");
    const ProgramRun r = analyze(dir, quoted(wav) + " --window HANI --n 1024 --hop 700 --start " +
                                          "100 --measure " + quoted(jsonl) + " --per-frame");
    ASSERT_EQ(r.code, 0) << r.err;
    const int frames = (16 * 1024 + 500 - start - n) / hop + 1;

    // Every line is a JSON object of its own, numbered and timed.
    const Parsed p = parsedByPython(dir, jsonl, true,
                                    "len(d), [o['frame'] for o in d] == list(range(len(d))), "
                                    "max(abs(o['time_s'] - (100 + 700 * o['frame']) / 48000) "
                                    "for o in d), all('average' not in o for o in d)");
    ASSERT_TRUE(p.ok) << slurp(jsonl);
    std::istringstream in(p.printed);
    int count = 0;
    std::string numbered, ownFrames;
    double timeError = 1;
    in >> count >> numbered >> timeError >> ownFrames;
    ASSERT_FALSE(in.fail()) << p.printed;
    EXPECT_EQ(count, frames);
    EXPECT_EQ(numbered, "True");
    EXPECT_LT(timeError, 1e-12);
    EXPECT_EQ(ownFrames, "True");

    // Each line reads its frame alone, as the window does without averaging.
    std::istringstream lines(slurp(jsonl));
    std::string line;
    Bench bench;
    Analyzer& a = bench.a;
    setUpWindow(a, n);
    FrameReadingsFollower follower;
    for (int f = 0; f < frames && std::getline(lines, line); ++f) {
        SCOPED_TRACE(f);
        loadFrame(a, samples, n, start + static_cast<long long>(f) * hop);
        a.analyseframe();
        follower.follow(a);
        EXPECT_EQ(readingsPart(line), readingsPart(readingsJson(follower.readings(), kRate)));
    }
}

class MeasureSilence : public ::testing::TestWithParam<const char*> {};

TEST_P(MeasureSilence, WhatCannotBeMeasuredIsNull) {
    TempDir dir;
    const std::string wav = stereoWaveOf(dir, "silent.wav", std::vector<int>(2 * 4096, 0));
    const ProgramRun r = analyze(dir, quoted(wav) + " --window HANI --measure " + GetParam());
    ASSERT_EQ(r.code, 0) << r.err;
    const bool lines = std::string(GetParam()).find("--per-frame") != std::string::npos;
    const std::string levels = "('rms_v', 'peak_v', 'dc_v')";
    const std::string everyValue =
        " for o in (d if " + std::string(lines ? "True" : "False") +
        " else [d]) for c in ('ChA', 'ChB', 'pair') for k, v in o[c].items() "
        "if k not in ('harmonics', 'not_measurable', 'imd_kind') ";
    const Parsed p =
        parsedByPython(dir, dir.file("stdout.txt"), lines,
                       "len(d) if " + std::string(lines ? "True" : "False") + " else 1, " +
                           "all(v is None" + everyValue + "if k not in " + levels + "), " +
                           "all(type(v) in (int, float) and v == 0" + everyValue + "if k in " +
                           levels + "), " + "sum(1" + everyValue + ")");
    ASSERT_TRUE(p.ok) << r.out;
    std::istringstream in(p.printed);
    int objects = 0, values = 0;
    std::string nulls, zeros;
    in >> objects >> nulls >> zeros >> values;
    ASSERT_FALSE(in.fail()) << p.printed;
    EXPECT_EQ(objects, lines ? 16 : 1);
    EXPECT_EQ(nulls, "True") << r.out;
    EXPECT_EQ(zeros, "True") << r.out;
    EXPECT_EQ(values, objects * (2 * 20 + 3));
    // Each channel says why it has no tone readings.
    const Parsed why = parsedByPython(
        dir, dir.file("stdout.txt"), lines,
        "all(o[c]['not_measurable'] and o[c]['harmonics'] == [] for o in (d if " +
            std::string(lines ? "True" : "False") + " else [d]) for c in ('ChA', 'ChB')),");
    EXPECT_EQ(why.printed.substr(0, 4), "True") << r.out;
}

INSTANTIATE_TEST_SUITE_P(Table, MeasureSilence, ::testing::Values("-", "- --per-frame"));

TEST(MeasureOutput, FollowsTheWritersRules) {
    TempDir dir;
    // A text recording whose name ends as the readings' would: never written over.
    const std::string input = dir.write("rec.json", textData(48000, std::vector<double>(512, 0)));
    const std::string before = slurp(input);
    ProgramRun r = analyze(dir, quoted(input) + " --measure " + quoted(input));
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("would destroy the input"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(input), before);

    // A folder that is not there: the output error, and nothing left behind.
    for (const char* perFrame : {"", " --per-frame"}) {
        SCOPED_TRACE(perFrame);
        r = analyze(dir,
                    quoted(input) + " --measure " + quoted(dir.file("none/r.jsonl")) + perFrame);
        EXPECT_EQ(r.code, 4) << r.err;
        EXPECT_NE(r.err.find("none/r.jsonl"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

} // namespace
} // namespace tavo::test
