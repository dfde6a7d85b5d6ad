// Delay compensation on noise delayed exactly by numpy: once compensated, the analyzer's
// averaged transfer function (cross spectrum over ChA's power, "pwr sp" averaging) reads 0 dB
// and 0° with full coherence; the stream comes out the same whatever its blocks.
#include "measure/delay_compensation.h"

#include "measure/delay_pair.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;

struct Stream {
    std::vector<double> a, b;
};

Stream compensate(const DelayPair& p, double ms, const std::vector<std::size_t>& blocks) {
    DelayCompensation comp(kRate);
    comp.setDelayMs(ms);
    Stream out{std::vector<double>(p.a.size()), std::vector<double>(p.a.size())};
    std::size_t done = 0, i = 0;
    while (done < p.a.size()) {
        const std::size_t n = std::min(blocks[i++ % blocks.size()], p.a.size() - done);
        comp.process(p.a.data() + done, p.b.data() + done, out.a.data() + done, out.b.data() + done,
                     n);
        done += n;
    }
    return out;
}

struct Transfer {
    double worstDb = 0, worstDegrees = 0, leastCoherence = 1;
};

// Averages the power and cross spectra of frames of n samples from `from` on, as the analyzer
// does with "pwr sp" averaging and HANI, and reads XFER and COH over lines 2 … K (23 Hz up).
Transfer transfer(const Stream& s, std::size_t from, int n, int frames) {
    Bench bench;
    Analyzer& a = bench.a;
    a.setframelength(n);
    a.setmethod("FFT");
    a.rectime = n / kRate;
    a.settiming();
    a.cmdwin_click(1);
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(frames);
    a.cmdavgon_click();
    a.cmdstart_click();
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < n; ++i) {
            const std::size_t at = from + static_cast<std::size_t>(f) * n + i;
            a.wave(i, 0) = s.a[at];
            a.wave(i, 1) = s.b[at];
        }
        a.analyseframe();
    }
    EXPECT_EQ(a.avgcount, frames);
    Transfer t;
    for (int k = 2; k <= a.nline; ++k) {
        const std::complex<double> h = std::complex<double>(a.crsre(k), a.crsim(k)) / a.pwrsp(k, 0);
        const double coherence = std::norm(std::complex<double>(a.crsre(k), a.crsim(k))) /
                                 (a.pwrsp(k, 0) * a.pwrsp(k, 1));
        t.worstDb = std::max(t.worstDb, std::abs(20 * std::log10(std::abs(h))));
        t.worstDegrees = std::max(t.worstDegrees, std::abs(std::arg(h)) * 180 / M_PI);
        t.leastCoherence = std::min(t.leastCoherence, coherence);
    }
    return t;
}

struct CompensationCase {
    const char* name;
    double delay; // samples by which ChB lags ChA
};
void PrintTo(const CompensationCase& c, std::ostream* os) {
    *os << c.name;
}

class Compensation : public ::testing::TestWithParam<CompensationCase> {};

TEST_P(Compensation, AlignsTheChannelsForTheTransferFunction) {
    const CompensationCase& c = GetParam();
    constexpr int n = 4096, frames = 32;
    const std::size_t length = static_cast<std::size_t>(n) * (frames + 1);
    const DelayPair p = delayPair(c.name, length, c.delay, 21);
    ASSERT_EQ(p.a.size(), length);
    const double ms = -c.delay / kRate * 1000;

    const Stream whole = compensate(p, ms, {length});
    const Stream pieces = compensate(p, ms, {1, 1000, 17, 4096, 333});
    EXPECT_EQ(whole.a, pieces.a);
    EXPECT_EQ(whole.b, pieces.b);

    const Transfer t = transfer(whole, n, n, frames);
    EXPECT_LT(t.worstDb, 0.05);
    EXPECT_LT(t.worstDegrees, 0.5);
    EXPECT_GT(t.leastCoherence, 0.99);

    // Not compensated, the same noise reads the delay's phase.
    const Transfer raw = transfer(Stream{p.a, p.b}, n, n, frames);
    EXPECT_GT(raw.worstDegrees, 90);
}

INSTANTIATE_TEST_SUITE_P(Delays, Compensation,
                         ::testing::Values(CompensationCase{"ChBLate48_3", 48.3},
                                           CompensationCase{"ChBEarly20_7", -20.7},
                                           CompensationCase{"ChBLateWhole12", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayCompensation, WithoutDelayBothChannelsLeaveTheLatencyLate) {
    DelayCompensation comp(kRate);
    std::vector<double> a(500), b(500), outA(500), outB(500);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = std::sin(0.1 * static_cast<double>(i));
        b[i] = std::cos(0.37 * static_cast<double>(i));
    }
    comp.process(a.data(), b.data(), outA.data(), outB.data(), a.size());
    const std::size_t late = DelayCompensation::latency();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(outA[i], i < late ? 0.0 : a[i - late]) << i;
        EXPECT_EQ(outB[i], i < late ? 0.0 : b[i - late]) << i;
    }
}

TEST(DelayCompensation, ALongerDelayKeepsTheStreamsHistory) {
    // Lengthening the delay past the history kept so far grows it without losing the samples
    // already taken in: once the stream covers the new delay, the output is that of a
    // compensation set so from the start.
    std::mt19937_64 rng(2);
    std::normal_distribution<double> g(0, 1);
    const std::size_t length = 20000, change = 5000;
    std::vector<double> a(length), b(length);
    for (std::size_t i = 0; i < length; ++i) {
        a[i] = g(rng);
        b[i] = g(rng);
    }
    DelayCompensation grown(kRate), fresh(kRate);
    const double longMs = 2000.4 / kRate * 1000;
    fresh.setDelayMs(longMs);
    std::vector<double> ga(length), gb(length), fa(length), fb(length);
    grown.setDelayMs(0.1);
    grown.process(a.data(), b.data(), ga.data(), gb.data(), change);
    grown.setDelayMs(longMs);
    grown.process(a.data() + change, b.data() + change, ga.data() + change, gb.data() + change,
                  length - change);
    fresh.process(a.data(), b.data(), fa.data(), fb.data(), length);
    // The new delay reaches back 2000 + 64 samples; 1024 samples were kept at the change.
    for (std::size_t i = change + 1100; i < length; ++i) {
        ASSERT_EQ(ga[i], fa[i]) << i;
        ASSERT_EQ(gb[i], fb[i]) << i;
    }
    EXPECT_NEAR(grown.delayMs(), longMs, 1e-12);
}

TEST(DelayCompensation, ANonFiniteDelayCountsAsNone) {
    DelayCompensation comp(kRate);
    comp.setDelayMs(std::nan(""));
    EXPECT_EQ(comp.delayMs(), 0);
    const double in = 1;
    double outA = 5, outB = 5;
    comp.process(&in, &in, &outA, &outB, 1);
    EXPECT_EQ(outA, 0);
    EXPECT_EQ(outB, 0);
}

} // namespace
} // namespace tavo::test
