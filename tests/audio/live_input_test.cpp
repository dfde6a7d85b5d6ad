// Live measurement from the pipe source: known signals written into in.fifo arrive on the
// screens through Qt's audio input, the ring and the analysis.
#include "audio_fixture.h"
#include "instrument/source_delay.h"

#include <QPixmap>

#include "support/analyzer_fixture.h"
#include <deque>
#include <memory>
#include <optional>

#include "live/ring_input.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;
constexpr double kPi = std::numbers::pi;

double db(double power) {
    return 10 * std::log10(power);
}

int peakLine(const Analyzer& a, int ch) {
    return peakLineOf(a, ch);
}

// N = 1024 with the Hanning window, on analyzer x.
void setUpFrame(Analyzer& x) {
    x.cmdPup_click();
    x.cmdPup_click();
    x.cmdwin_click(1);
}

// The level the analysis gives a sine of amplitude amp at freq: the same engine fed the exact
// samples through a ring, without the sound path.
double referenceLevel(double freq, double amp) {
    Bench ref;
    setUpFrame(ref.a);
    RingInput input(kRate);
    ref.a.cmdlive_click(input);
    input.feed(4096, input.sine(freq, amp), input.sine(freq, amp));
    ref.a.timlive_timer();
    return db(ref.a.pwrsp(peakLine(ref.a, 0), 0));
}

struct ToneCase {
    const char* name;
    ChannelMap map;
};

class LiveTones : public LiveWindowTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(LiveTones, SpectraPeakAtTheTonesWithTheCalibratedLevel) {
    // Left 1000 Hz at half full scale, right 250 Hz at a quarter.
    const std::array<double, 2> freq{1000, 250}, amp{0.5, 0.25};
    FifoWriter writer(server()->inFifo());
    writer.play([&](std::int64_t n) {
        return std::pair{amp[0] * std::sin(2 * kPi * freq[0] * n / kRate),
                         amp[1] * std::sin(2 * kPi * freq[1] * n / kRate)};
    });
    setUpFrame(a);
    audio::LiveChoice choice = pipeChoice();
    choice.map = GetParam().map;
    ASSERT_TRUE(live.startInput(choice));
    ASSERT_EQ(a.source, "live");
    EXPECT_EQ(a.panel.lblrange.caption.substr(a.panel.lblrange.caption.find("Sampling")),
              "Sampling:48.0 kHz");
    // A quarter of a second of tone, then a frame taken after it.
    const std::int64_t from = live.input()->ring().written();
    ASSERT_TRUE(waitFor([&] { return live.input()->ring().written() > from + 12000; }, 3000));
    const double taken = a.livenext;
    ASSERT_TRUE(waitFor([&] { return a.livenext > taken; }, 1000));

    const std::array<int, 2> devch{GetParam().map.a, GetParam().map.b};
    const std::array<double, 2> volts{GetParam().map.voltsA, GetParam().map.voltsB};
    for (int ch = 0; ch < 2; ++ch) {
        const auto d = static_cast<std::size_t>(devch[static_cast<std::size_t>(ch)]);
        const double f = freq[d];
        const double level = referenceLevel(f, amp[d] * volts[static_cast<std::size_t>(ch)]);
        EXPECT_EQ(peakLine(a, ch), std::lround(f / a.df)) << "channel " << ch;
        EXPECT_NEAR(db(a.pwrsp(peakLine(a, ch), ch)), level, 0.05) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Mappings, LiveTones,
                         ::testing::Values(ToneCase{"straight", {0, 1, 1, 1}},
                                           ToneCase{"swapped", {1, 0, 1, 1}},
                                           ToneCase{"leftOnBoth", {0, 0, 1, 1}},
                                           ToneCase{"scaled", {0, 1, 2, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The averaged XFER against the response (0.2 + 0.3 z) / (1 − 0.5 z) of the filter in
// filteredNoise() at every line whose coherence is above 0.99, each within dbTolerance(coherence)
// dB and degTolerance(coherence) degrees; returns the lines compared.
template <class Db, class Deg>
int compareWithFilter(const Analyzer& a, Db dbTolerance, Deg degTolerance) {
    int compared = 0;
    for (int k = 1; k <= a.nline; ++k) {
        const double c2 = a.crsre(k) * a.crsre(k) + a.crsim(k) * a.crsim(k);
        const double coh = c2 / (a.pwrsp(k, 0) * a.pwrsp(k, 1));
        if (coh <= 0.99) continue;
        const std::complex<double> z = std::polar(1.0, -2 * kPi * k / a.npoint);
        const std::complex<double> h = (0.2 + 0.3 * z) / (1.0 - 0.5 * z);
        const double magDb = 20 * std::log10(std::sqrt(c2) / a.pwrsp(k, 0));
        EXPECT_NEAR(magDb, 20 * std::log10(std::abs(h)), dbTolerance(coh)) << "line " << k;
        const double diff =
            std::remainder(phasedeg(a.crsre(k), a.crsim(k)) - std::arg(h) * 180 / kPi, 360.0);
        EXPECT_NEAR(diff, 0, degTolerance(coh)) << "line " << k;
        ++compared;
    }
    return compared;
}

TEST_F(LiveWindowTest, TransferFunctionOfAKnownFilterFromNoise) {
    // White noise on the left; on the right the same noise through the filter.
    FifoWriter writer(server()->inFifo());
    writer.play(filteredNoise());
    a.cmdwin_click(1);     // HANI
    a.cmdavgmode_click(1); // "pwr sp"
    a.panel.hsavg.setValue(16);
    a.cmdavgon_click();
    a.cmdxfer_click();
    ASSERT_TRUE(live.startInput(pipeChoice()));
    ASSERT_TRUE(waitFor([&] { return a.avgcount == 16 && a.paused; }, 5000)) << a.avgcount;

    // The estimate's relative spread after 16 averages at this coherence (Bendat and
    // Piersol): three times it, in dB and degrees, on top of a small fixed margin.
    const auto spread = [](double coh) { return std::sqrt((1 - coh) / (2 * 16 * coh)); };
    const int compared = compareWithFilter(
        a, [&](double coh) { return 0.05 + 3 * 8.686 * spread(coh); },
        [&](double coh) { return 0.5 + 3 * 57.3 * spread(coh); });
    EXPECT_GT(compared, a.nline * 9 / 10);
}

TEST_F(LiveWindowTest, ADelayedSystemReadsUnbiasedOnceItsDelayIsTakenOut) {
    // The filter's output 48 samples (1 ms, 34 cm of air) late on the right.
    FifoWriter writer(server()->inFifo());
    writer.play([noise = filteredNoise(),
                 late = std::make_shared<std::deque<double>>(48, 0.0)](std::int64_t n) mutable {
        const auto [x, y] = noise(n);
        late->push_back(y);
        const double out = late->front();
        late->pop_front();
        return std::pair{x, out};
    });
    a.cmdwin_click(1);     // HANI
    a.cmdavgmode_click(1); // "pwr sp"
    a.panel.hsavg.setValue(64);
    a.cmdxfer_click();
    ASSERT_TRUE(live.startInput(pipeChoice()));
    ASSERT_TRUE(waitFor([&] { return live.input()->ring().written() > 40000; }, 5000));
    // The system's delay as the correlation peak shows it: the air's 48 samples and the
    // filter's own peak (its impulse response is largest one sample in).
    const std::optional<DelayFound> found = findSourceDelay(a);
    ASSERT_TRUE(found.has_value());
    EXPECT_GT(found->samples, 48.5);
    EXPECT_LT(found->samples, 49.2);
    // The air's delay, typed as the distance gives it, leaves the filter's own response.
    a.delaycomp = 1;
    a.cmdavgon_click();
    a.cmdstart_click();
    ASSERT_TRUE(waitFor([&] { return a.avgcount == 64 && a.paused; }, 8000)) << a.avgcount;

    const int compared = compareWithFilter(
        a, [](double) { return 0.1; }, [](double) { return 1.0; });
    // The coherence is above 0.99 over the band the noise covers (nearly every line).
    EXPECT_GT(compared, a.nline * 9 / 10);

    // With TAVO_MEASURE_SCREENSHOT naming a file (scripts/measure_screenshot.sh, on a virtual
    // display) the form is kept there as a picture: the transfer function smoothed over 1/6
    // octave above, the coherence below, on a logarithmic frequency axis.
    const QString wanted = qEnvironmentVariable("TAVO_MEASURE_SCREENSHOT");
    if (!wanted.isEmpty()) {
        frm.act([&] {
            a.setsmoothing(6);
            a.cmdxlog_click();
            a.cmdcoh_click(2);
            a.cmdsecond_click();
            a.cmdxfer_click();
        });
        frm.sync();
        runEvents(200);
        ASSERT_TRUE(frm.grab().save(wanted));
    }
}

TEST_F(LiveWindowTest, SingleTriggerCapturesABurstAtThePositionAndHoldsIt) {
    FifoWriter writer(server()->inFifo());
    a.panel.hstrig.setValue(100);
    a.panel.vstrig.setValue(-45); // +0.45 V, rising
    a.cmdtrimode_click();         // SINGLE, armed
    a.cmdtime_click(0);
    ASSERT_TRUE(live.startInput(pipeChoice()));
    runEvents(300);
    EXPECT_EQ(a.trigstate, "ON"); // silence so far: nothing captured
    // A 1 kHz burst of 0.8 full scale, 200 samples long, once.
    const std::int64_t start = writer.written() + 2400;
    writer.play([start](std::int64_t n) {
        const double v = n >= start && n < start + 200
                             ? 0.8 * std::sin(2 * kPi * 1000 * (n - start) / kRate)
                             : 0;
        return std::pair{v, 0.0};
    });
    ASSERT_TRUE(waitFor([&] { return a.trigstate == "wait"; }, 2000));
    // The burst's first sample above 0.45 sits at the trigger position.
    EXPECT_LT(a.wave(99, 0), 0.45);
    EXPECT_GE(a.wave(100, 0), 0.45);
    EXPECT_NEAR(a.wave(100, 0), 0.8 * std::sin(2 * kPi * 1000 * 5 / kRate), 1.0 / 32768);
    std::vector<double> held(static_cast<std::size_t>(a.npoint));
    for (int i = 0; i < a.npoint; ++i) held[static_cast<std::size_t>(i)] = a.wave(i, 0);
    writer.play([](std::int64_t n) { return std::pair{0.5 * std::sin(n * 0.1), 0.0}; });
    runEvents(300);
    for (int i = 0; i < a.npoint; ++i) EXPECT_EQ(a.wave(i, 0), held[static_cast<std::size_t>(i)]);
    EXPECT_EQ(a.trigstate, "wait");
}

} // namespace
} // namespace tavo::test
