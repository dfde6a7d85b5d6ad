#include "analysis/fft_transforms.h"
#include "instrument/spectrogram_feed.h"
#include "measure/colour_map.h"
#include "measure/frequency_rows.h"
#include "measure/recording_spectrogram.h"
#include "measure/spectrogram_csv.h"
#include "measure/spectrogram_picture.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <sstream>
#include <vector>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;

// A recording of two channels held in memory, read as the window's file source reads one.
struct Recording {
    std::vector<double> a, b;
    RecordingSpectrogram::FrameReader reader() const {
        return [this](std::int64_t start, std::int64_t n, double* x, double* y) {
            for (std::int64_t i = 0; i < n; ++i) {
                const auto p = static_cast<std::size_t>((start + i) % std::ssize(a));
                x[i] = a[p];
                y[i] = b[p];
            }
            return true;
        };
    }
};

std::vector<double> hann(int n) {
    std::vector<double> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = (1 - std::cos(kTwoPi * i / n)) / 2;
    return w;
}

RecordingSpectrogram::Frames framesOf(const Recording& r, int n) {
    FrameSpec spec;
    spec.n = n;
    spec.method = Method::Fft;
    spec.window = WindowKind::Hani;
    return {static_cast<std::int64_t>(r.a.size()), kRate, spec, 1};
}

int loudestLine(const double* levels, int lines) {
    return static_cast<int>(std::max_element(levels, levels + lines) - levels);
}

// One frame per column: the loudest line of every column follows the signal's frequency.
struct FollowCase {
    const char* name;
    std::function<double(double t)> frequency; // Hz at time t
};
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class Follows : public ::testing::TestWithParam<FollowCase> {};

TEST_P(Follows, TheLoudestLineOfEveryColumnIsTheSignalsFrequency) {
    const int n = 1024, frames = 96;
    Recording r;
    double phase = 0;
    for (int i = 0; i < n * frames; ++i) {
        phase += 2 * std::numbers::pi * GetParam().frequency(i / kRate) / kRate;
        r.a.push_back(std::sin(phase));
    }
    r.b = r.a;
    const auto points = static_cast<std::int64_t>(r.a.size());
    // As many columns as whole frames: each column is one frame.
    RecordingSpectrogram s(r.reader(), framesOf(r, n), SpectrogramSignal::ChA,
                           static_cast<int>(points / n));
    while (!s.done()) ASSERT_TRUE(s.step(7));
    EXPECT_DOUBLE_EQ(s.progress(), 1);
    const SpectrogramRing& ring = s.columns();
    ASSERT_GE(ring.size(), frames - 1);
    for (int c = 0; c < ring.size(); ++c) {
        const double centre = ring.time(c) + n / 2.0 / kRate;
        const double expected = GetParam().frequency(centre) / s.df();
        EXPECT_NEAR(loudestLine(ring.column(c), ring.lines()), expected, 1.0)
            << "column " << c << " at " << ring.time(c) << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Follows,
    ::testing::Values(
        FollowCase{"LinearChirp", [](double t) { return 200 + 8000 * t; }},
        // 1 kHz and 5 kHz alternating every 0.1 s (a switch inside a frame is allowed either
        // line: the tolerance is checked at the frame's centre, which lies in one tone).
        FollowCase{
            "AlternatingTones",
            [](double t) { return static_cast<int>(t / 0.128) % 2 == 0 ? 1500.0 : 6000.0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingSpectrogram, CoherenceOfIdenticalChannelsIsOne) {
    Recording r;
    std::srand(7);
    for (int i = 0; i < 1024 * 40; ++i) r.a.push_back(std::rand() / double(RAND_MAX) - 0.5);
    r.b = r.a;
    RecordingSpectrogram s(r.reader(), framesOf(r, 1024), SpectrogramSignal::Coherence, 4);
    ASSERT_TRUE(s.step(1000));
    ASSERT_TRUE(s.done());
    ASSERT_EQ(s.columns().size(), 4);
    for (int c = 0; c < 4; ++c)
        for (int k = 1; k <= s.nline(); ++k) EXPECT_NEAR(s.columns().column(c)[k], 1, 1e-12);
}

TEST(RecordingSpectrogram, EveryFrameCountsOnceInTheMeanOfItsColumn) {
    // 10 frames of noise on ChA, then 10 of silence: with two columns, the first is the mean
    // of the noise frames' power and the second holds nothing.
    const int n = 256;
    Recording r;
    std::srand(3);
    for (int i = 0; i < n * 10; ++i) r.a.push_back(std::rand() / double(RAND_MAX) - 0.5);
    r.a.resize(n * 20 + n - 1, 0.0);
    r.b.assign(r.a.size(), 0.0);
    RecordingSpectrogram s(r.reader(), framesOf(r, n), SpectrogramSignal::ChA, 2);
    EXPECT_EQ(s.totalFrames(), 20);
    ASSERT_TRUE(s.step(20));
    ASSERT_TRUE(s.done());
    FftPlan plan(n);
    std::vector<double> re(101), im(101), mean(101, 0.0);
    const auto w = hann(n);
    for (int f = 0; f < 10; ++f) {
        fftLines(plan, r.a.data() + f * n, w.data(), 100, re.data(), im.data());
        for (int k = 0; k <= 100; ++k) mean[k] += (re[k] * re[k] + im[k] * im[k]) / 10;
    }
    for (int k = 0; k <= 100; ++k) {
        EXPECT_NEAR(s.columns().column(0)[k], mean[k], 1e-12 * mean[k]) << k;
        EXPECT_EQ(s.columns().column(1)[k], 0);
    }
    EXPECT_DOUBLE_EQ(s.columns().time(1), 10.0 * n / kRate);
}

TEST(RecordingSpectrogram, AFailedReadStopsWithTheColumnsMadeSoFar) {
    Recording r;
    r.a.assign(256 * 8, 0.25);
    r.b = r.a;
    int reads = 0;
    auto reader = [&](std::int64_t start, std::int64_t n, double* x, double* y) {
        return ++reads <= 3 && r.reader()(start, n, x, y);
    };
    RecordingSpectrogram s(reader, framesOf(r, 256), SpectrogramSignal::ChB, 8);
    EXPECT_FALSE(s.step(8));
    EXPECT_FALSE(s.done());
    EXPECT_EQ(s.columns().size(), 3);
}

// ---- Following the analyzer's frames ---------------------------------------------------

TEST(SpectrogramFeed, AColumnPerAnalysedFrameAgreesWithTheSpecScreen) {
    Bench b;
    Analyzer& a = b.a;
    a.genfreq[0] = 20;
    a.genomega[0] = kTwoPi * 20;
    a.cmdgs_click(0);
    SpectrogramFeed feed(8);
    for (int tick = 0; tick < 5; ++tick) {
        a.timsmp_timer();
        ASSERT_TRUE(feed.follow(a));
        EXPECT_FALSE(feed.follow(a)); // nothing new without a frame
        const SpectrogramRing& ring = feed.ring();
        ASSERT_EQ(ring.size(), tick + 1);
        const double* column = ring.column(ring.size() - 1);
        for (int k = 0; k <= a.nline; ++k) EXPECT_EQ(column[k], a.pwrsp(k, 0)) << k;
        EXPECT_EQ(loudestLine(column, a.nline + 1), 20);
        EXPECT_DOUBLE_EQ(ring.time(ring.size() - 1), a.gentime[0] - 0.35 - a.dt * a.lastpt);
    }
    a.cmdpause_click();
    a.timsmp_timer();
    EXPECT_FALSE(feed.follow(a));
    // Another frame length starts a new ring of its own lines.
    a.cmdstart_click();
    a.cmdPup_click();
    a.timsmp_timer();
    ASSERT_TRUE(feed.follow(a));
    EXPECT_EQ(feed.ring().size(), 1);
    EXPECT_EQ(feed.ring().lines(), a.nline + 1);
}

// Every frame length of the Analysis menu: the feed keeps its 2048 columns where they fit into
// its bytes, as many as fit beyond, and a shorter frame gives the longer one's memory back.
class KeptColumns : public ::testing::TestWithParam<int> {};

TEST_P(KeptColumns, TheFeedsColumnsStayWithinItsBytes) {
    const int n = GetParam();
    Bench b;
    Analyzer& a = b.a;
    a.cmdgs_click(0);
    a.setframelength(n);
    SpectrogramFeed feed;
    a.timsmp_timer();
    ASSERT_TRUE(feed.follow(a));
    const SpectrogramRing& ring = feed.ring();
    ASSERT_EQ(ring.lines(), a.nline + 1);
    const std::size_t column = (static_cast<std::size_t>(ring.lines()) + 1) * sizeof(double);
    const auto columns = static_cast<std::size_t>(ring.capacity());
    EXPECT_EQ(ring.bytes(), columns * column);
    EXPECT_LE(ring.bytes(), SpectrogramFeed::kBytes);
    // No fewer than fit: either the most columns, or one more would not fit.
    if (ring.capacity() < SpectrogramFeed::kColumns) {
        EXPECT_GT((columns + 1) * column, SpectrogramFeed::kBytes);
    }
    if (n <= 8192) {
        EXPECT_EQ(ring.capacity(), SpectrogramFeed::kColumns);
    }

    // A full ring still keeps the newest columns in order.
    for (int tick = 1; tick <= ring.capacity() + 2 && tick < 2100; ++tick) {
        a.timsmp_timer();
        ASSERT_TRUE(feed.follow(a));
    }
    ASSERT_EQ(ring.size(), std::min(ring.capacity(), 2100));
    for (int i = 1; i < ring.size(); ++i) ASSERT_LT(ring.time(i - 1), ring.time(i)) << i;

    a.setframelength(256);
    a.timsmp_timer();
    ASSERT_TRUE(feed.follow(a));
    EXPECT_EQ(ring.capacity(), SpectrogramFeed::kColumns);
    EXPECT_EQ(ring.bytes(),
              SpectrogramFeed::kColumns * (static_cast<std::size_t>(a.nline) + 2) * sizeof(double));
    feed.clear();
    EXPECT_EQ(ring.bytes(), sizeof(double));
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, KeptColumns, ::testing::ValuesIn(kFrameLengths));

struct CapacityCase {
    int lines;
    std::size_t bytes;
    int most;
    int columns;
};

class RingCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(RingCapacity, AsManyColumnsAsFitBetweenOneAndTheMost) {
    const CapacityCase c = GetParam();
    EXPECT_EQ(SpectrogramRing::capacityFor(c.lines, c.bytes, c.most), c.columns);
}

// A column of lines values takes (lines + 1) · 8 bytes with its time.
INSTANTIATE_TEST_SUITE_P(Cases, RingCapacity,
                         ::testing::Values(CapacityCase{3, 32 * 10, 100, 10}, // exactly ten columns
                                           CapacityCase{3, 32 * 10 + 31, 100,
                                                        10},               // not quite eleven
                                           CapacityCase{3, 32 * 10, 4, 4}, // the most
                                           CapacityCase{3, 31, 100, 1},    // always one
                                           CapacityCase{0, 8 * 5, 100, 5}, // times only
                                           CapacityCase{3, 320, 0, 1}));   // no most below one

TEST(SpectrogramRing, KeepsTheNewestColumnsInOrder) {
    SpectrogramRing ring;
    ring.reset(2, 3);
    for (int i = 0; i < 5; ++i) {
        const double v[2] = {double(i), -double(i)};
        ring.push(i * 0.5, v);
    }
    ASSERT_EQ(ring.size(), 3);
    EXPECT_EQ(ring.pushed(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ring.column(i)[0], i + 2);
        EXPECT_EQ(ring.column(i)[1], -(i + 2));
        EXPECT_EQ(ring.time(i), (i + 2) * 0.5);
    }
}

// ---- The picture's rows and colours --------------------------------------------------------

TEST(FrequencyRows, EveryLineHasItsRowAndEveryRowALine) {
    struct Case {
        int height, nline;
        bool log;
    };
    for (const Case c : {Case{50, 400, false}, Case{50, 400, true}, Case{700, 100, false},
                         Case{700, 100, true}, Case{1, 25600, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.height << " rows, " << c.nline << " lines, log " << c.log);
        const FrequencyRows rows(c.height, 10, c.nline, c.log);
        // A row shows one of its lines: the loudest.
        std::vector<double> levels(static_cast<std::size_t>(c.nline) + 1);
        for (int k = 0; k <= c.nline; ++k) levels[static_cast<std::size_t>(k)] = -k;
        int previous = c.nline + 1;
        for (int r = 0; r < c.height; ++r) {
            const int k = rows.lineAt(levels.data(), r);
            EXPECT_LE(k, previous) << "row " << r; // frequency falls down the picture
            previous = k;
        }
        // The top row holds line K, the bottom row line 0 (linear) or 1 (logarithmic).
        levels.assign(levels.size(), -100);
        levels.back() = 0;
        EXPECT_EQ(rows.lineAt(levels.data(), 0), c.nline);
        EXPECT_EQ(rows.rowOf(c.nline * 10.0), 0);
        EXPECT_EQ(rows.rowOf(c.log ? 10.0 : 0.0), c.height - 1);
        // A single loud line is never lost between rows.
        for (int k = c.log ? 1 : 0; k <= c.nline; k += std::max(1, c.nline / 37)) {
            levels.assign(levels.size(), -100);
            levels[static_cast<std::size_t>(k)] = 0;
            EXPECT_EQ(rows.lineAt(levels.data(), rows.rowOf(k * 10.0)), k) << "line " << k;
        }
    }
}

TEST(ColourMap, LevelsMapOntoTheScaleFromBottomToTop) {
    struct Case {
        double level;
        int index;
    };
    for (const Case c : {Case{-100, 0}, Case{-200, 0}, Case{std::nan(""), 0}, Case{0, 255},
                         Case{12, 255}, Case{-50, 128}, Case{-99.7, 0}, Case{-0.2, 255}})
        EXPECT_EQ(colourIndex(c.level, -100, 0), c.index) << c.level;
    // Viridis: dark violet-blue at the bottom, yellow at the top, lightness rising throughout.
    const auto& map = colourMap();
    // Viridis' first colour is (68, 1, 84).
    EXPECT_NEAR(map[0].r, 68, 4);
    EXPECT_NEAR(map[0].g, 1, 4);
    EXPECT_NEAR(map[0].b, 84, 4);
    EXPECT_GT(map[255].r, 240);
    EXPECT_GT(map[255].g, 220);
    EXPECT_LT(map[255].b, 50);
    auto lightness = [](Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
    for (std::size_t i = 8; i < map.size(); i += 8)
        EXPECT_GT(lightness(map[i]), lightness(map[i - 8]));
}

TEST(ColourMap, StepsOfValuesGiveTheIndexOfTheirLevels) {
    const ColourSteps power = ColourSteps::decibels(-90, 10);
    const ColourSteps coherence = ColourSteps::linear(0, 1);
    for (double db = -120; db <= 30; db += 0.173) {
        const double p = std::pow(10.0, db / 10);
        ASSERT_EQ(power.index(p), colourIndex(levelOf(SpectrogramSignal::ChA, p), -90, 10)) << db;
    }
    for (double c = -0.1; c <= 1.1; c += 0.0037)
        ASSERT_EQ(coherence.index(c), colourIndex(c, 0, 1)) << c;
    EXPECT_EQ(power.index(0), 0);
    EXPECT_EQ(power.index(std::nan("")), 0);
    EXPECT_EQ(coherence.index(std::nan("")), 0);
}

TEST(SpectrogramCsv, HeadingsAndLevelsReadBackToTheirNumbers) {
    const std::string head = spectrogramCsvHead(SpectrogramSignal::ChB, "V", 46.875, 2);
    EXPECT_EQ(head, "TAVO spectrogram,ChB,dBV\ntime (s) \\ frequency (Hz),0,46.875,93.75\n");
    const double levels[3] = {-1.0 / 3, -std::numeric_limits<double>::infinity(),
                              123.456789012345678};
    const std::string row = spectrogramCsvRow(3599.97866666667, levels, 3);
    std::istringstream in(row);
    std::vector<double> values;
    for (std::string field; std::getline(in, field, ',');)
        values.push_back(std::strtod(field.c_str(), nullptr));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 3599.97866666667, 1e-6);
    EXPECT_NEAR(values[1], -1.0 / 3, 1e-15);
    EXPECT_TRUE(std::isinf(values[2]) && values[2] < 0);
    EXPECT_NEAR(values[3], levels[2], 1e-12);
    EXPECT_EQ(row.back(), '\n');
}

} // namespace
} // namespace tavo::test

namespace tavo::test {
namespace {

// The picture's pixels in the order they are shown, left to right.
std::vector<std::uint8_t> shownPixels(const SpectrogramPicture& p) {
    std::vector<std::uint8_t> out;
    for (int r = 0; r < p.height(); ++r)
        for (int x = 0; x < p.width(); ++x)
            out.push_back(p.pixels()[static_cast<std::size_t>(r) * p.width() + p.heldAt(x)]);
    return out;
}

TEST(SpectrogramPicture, ColumnsAddedOneByOneShowWhatAWholeRedrawShows) {
    SpectrogramRing ring;
    ring.reset(51, 64);
    SpectrogramPicture following;
    following.resize(40, 30);
    const SpectrogramScale scale{false, 0, 60, false};
    std::vector<double> levels(51);
    for (int c = 0; c < 100; ++c) {
        for (int k = 0; k <= 50; ++k)
            levels[static_cast<std::size_t>(k)] = std::pow(10.0, -6.0 * ((k + 3 * c) % 51) / 50);
        ring.push(c * 0.01, levels.data());
        following.show(ring, 10, scale);
        // Only the new column is painted once the picture is drawn.
        if (c > 0) {
            ASSERT_EQ(following.painted().size(), 1u) << c;
        }
        SpectrogramPicture fresh;
        fresh.resize(40, 30);
        fresh.show(ring, 10, scale);
        ASSERT_EQ(shownPixels(following), shownPixels(fresh)) << "after column " << c;
        // The rightmost pixel column is the newest ring column.
        EXPECT_EQ(following.columnAt(ring, 39), ring.size() - 1);
    }
    // Another scale redraws every column.
    following.show(ring, 10, {false, 0, 30, false});
    EXPECT_EQ(following.painted().size(), 40u);
}

} // namespace
} // namespace tavo::test
