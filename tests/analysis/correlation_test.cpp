/*
 * These tests check the analyser's correlation and Nyquist screens against values computed
 * straight from sample frames. Frames are built in the time domain, turned into the analyser's
 * spectra, power spectra and cross spectrum by fillSpectra, and the analyser's autocorr, crosscorr
 * and nyquistplot results are compared with direct sums over the same frames. Correlation tests
 * repeat at each frame size reached by pressing the N button in SetUp. The Nyquist tests also read
 * the drawing operations recorded on the bench's upper and lower surfaces.
 */
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace tavo::test {
namespace {

using Frame = std::vector<double>;
using Complex = std::complex<double>;

// Line k of a frame as the transforms define it: (c/N)·Σ x(n)·exp(+j2πkn/N), c = 1 for k = 0
// and 2 above.
Complex line(const Frame& x, int k) {
    // A cosine of amplitude c at line k gives c here and a sine of amplitude s gives j·s, so line
    // k = c + j·s; the factor 2 for k above 0 is what makes this hold.
    const auto n = static_cast<int>(x.size());
    Complex sum;
    for (int i = 0; i < n; ++i)
        sum += x[static_cast<std::size_t>(i)] * std::polar(1.0, 2 * std::numbers::pi * k * i / n);
    return sum * ((k == 0 ? 1.0 : 2.0) / n);
}

// Fills the spectra, power spectra and cross spectrum of both channels from two frames, as
// the transform and the power step leave them.
void fillSpectra(Analyzer& a, const Frame& chA, const Frame& chB) {
    // The cross spectrum is ChA times the conjugate of ChB, matching the order the
    // transfer-function checks below assume.
    for (int k = 0; k <= a.nline; ++k) {
        const Complex x = line(chA, k);
        const Complex y = line(chB, k);
        a.specre(k, 0) = x.real();
        a.specim(k, 0) = x.imag();
        a.specre(k, 1) = y.real();
        a.specim(k, 1) = y.imag();
        a.pwrsp(k, 0) = std::norm(x);
        a.pwrsp(k, 1) = std::norm(y);
        const Complex cross = x * std::conj(y);
        a.crsre(k) = cross.real();
        a.crsim(k) = cross.imag();
    }
}

// A random frame with no mean and nothing above line K, so that lines 0..K hold all of it.
Frame bandLimited(const Analyzer& a, std::mt19937& rng) {
    std::uniform_real_distribution<double> coef(-1, 1);
    const int n = a.npoint;
    Frame x(static_cast<std::size_t>(n), 0.0);
    for (int k = 1; k <= a.nline; ++k) {
        const double c = coef(rng);
        const double s = coef(rng);
        for (int i = 0; i < n; ++i)
            x[static_cast<std::size_t>(i)] += c * std::cos(2 * std::numbers::pi * k * i / n) +
                                              s * std::sin(2 * std::numbers::pi * k * i / n);
    }
    return x;
}

// Circular delay by d, y(i) = x(i − d); the double modulo keeps the index non-negative, e.g. i =
// 0, d = 5, n = 256 gives 251.
Frame shifted(const Frame& x, int d) {
    const auto n = static_cast<int>(x.size());
    Frame y(x.size());
    for (int i = 0; i < n; ++i)
        y[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(((i - d) % n + n) % n)];
    return y;
}

// Circular correlation straight from the definition: (2/N)·Σ x(n)·y(n + L), for lag L.
double direct(const Frame& x, const Frame& y, int lag) {
    const auto n = static_cast<int>(x.size());
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum +=
            x[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(((i + lag) % n + n) % n)];
    // Both correlations scale by 2/N, so they agree with a column of corrbuf without any further
    // factor.
    return 2 * sum / n;
}

// The frame sizes: 0, 1 or 2 presses of the N button.
class Correlation : public AnalyzerTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        // Each press moves to the next frame size before the test body runs, so the fixture's
        // npoint and nline already reflect the parameter.
        for (int i = 0; i < GetParam(); ++i) a.cmdPup_click();
    }
    int half() const { return a.npoint / 2; }
    // The seed differs per parameter, so each frame size sees its own random frames.
    std::mt19937 rng{20240611u + static_cast<unsigned>(GetParam())};
};

TEST_P(Correlation, AutoCorrelationIsTheCircularCorrelationOfTheFrame) {
    const Frame x = bandLimited(a, rng);
    const Frame y = bandLimited(a, rng);
    fillSpectra(a, x, y);
    for (int ch = 0; ch < 2; ++ch) {
        // autocorr(1) takes its channel from dispch[1] and writes column ch of corrbuf, with lag L
        // in row half() + L, so rows 0..npoint cover lags −half()..half().
        a.dispch[1] = static_cast<std::int16_t>(ch);
        a.autocorr(1);
        const Frame& f = ch == 0 ? x : y;
        // The zero-lag value is the frame's largest correlation, so the tolerance is relative to
        // full scale.
        const double scale = direct(f, f, 0);
        for (int lag = -half(); lag <= half(); ++lag)
            ASSERT_NEAR(a.corrbuf(half() + lag, ch), direct(f, f, lag), 1e-9 * scale)
                << "channel " << ch << " lag " << lag;
    }
}

TEST_P(Correlation, AutoCorrelationIsSymmetricWithItsPeakAtTheCentre) {
    fillSpectra(a, bandLimited(a, rng), Frame(static_cast<std::size_t>(a.npoint), 0.0));
    a.autocorr(0);
    const double peak = a.corrbuf(half(), 0);
    EXPECT_GT(peak, 0);
    for (int lag = 1; lag <= half(); ++lag) {
        // Exact equality: the result must be symmetric to the last bit, not only within rounding.
        EXPECT_EQ(a.corrbuf(half() + lag, 0), a.corrbuf(half() - lag, 0));
        EXPECT_LT(a.corrbuf(half() + lag, 0), peak);
    }
    // The other columns are left alone.
    a.corrbuf(5, 1) = 3;
    a.corrbuf(5, 2) = 4;
    // A second call must rewrite column 0 only, leaving the values put in columns 1 and 2.
    a.autocorr(0);
    EXPECT_EQ(a.corrbuf(5, 1), 3);
    EXPECT_EQ(a.corrbuf(5, 2), 4);
}

TEST_P(Correlation, CrossCorrelationIsTheCircularCrossCorrelation) {
    const Frame x = bandLimited(a, rng);
    const Frame y = bandLimited(a, rng);
    fillSpectra(a, x, y);
    a.crosscorr(0);
    // The plot scale is the larger of ChA's zero-lag power and the largest cross value, which the
    // loop builds up and compares with pwrsum.
    double largest = direct(x, x, 0);
    for (int lag = -half(); lag <= half(); ++lag) {
        const double expected = direct(x, y, lag);
        ASSERT_NEAR(a.corrbuf(half() + lag, 2), expected, 1e-9 * direct(x, x, 0)) << "lag " << lag;
        largest = std::max(largest, std::fabs(expected));
    }
    EXPECT_NEAR(a.pwrsum, largest, 1e-9 * largest);
    const double yc = a.ycentre[0];
    for (int j = 0; j < a.npoint; ++j) {
        ASSERT_EQ(a.plotok(j, 0), 1);
        // Values map as ploty = yc − yc·value/largest, so +largest lands at 0 (top) and −largest
        // at 2·yc (bottom).
        ASSERT_NEAR(a.ploty(j, 0), yc - yc * direct(x, y, j - half()) / largest, 1e-6);
        ASSERT_GE(a.ploty(j, 0), -1e-9);
        ASSERT_LE(a.ploty(j, 0), 2 * yc + 1e-9);
    }
}

TEST_P(Correlation, IdenticalChannelsGiveTheAutoCorrelation) {
    const Frame x = bandLimited(a, rng);
    fillSpectra(a, x, x);
    a.dispch[0] = 0;
    a.autocorr(0);
    // With equal frames the cross column 2 must match the autocorrelation in column 0, and its
    // peak at lag 0 sits on the top edge.
    a.crosscorr(1);
    for (int i = 0; i <= a.npoint; ++i)
        ASSERT_NEAR(a.corrbuf(i, 2), a.corrbuf(i, 0), 1e-12 * a.corrbuf(half(), 0)) << i;
    EXPECT_DOUBLE_EQ(a.pwrsum, a.corrbuf(half(), 0));
    EXPECT_NEAR(a.ploty(half(), 1), 0, 1e-9); // the top edge at lag 0
}

TEST_P(Correlation, CircularShiftPeaksAtTheShift) {
    const Frame x = bandLimited(a, rng);
    // Shifts include zero, a negative one and one that still fits within half() at the smallest
    // frame.
    for (const int d : {0, 5, -7, 30}) {
        fillSpectra(a, x, shifted(x, d));
        a.crosscorr(0);
        const double* column = a.corrbuf.column(2);
        // The peak is sought over all npoint + 1 rows; its row, minus half(), is the shift.
        const auto peak = std::max_element(column, column + a.npoint + 1) - column;
        EXPECT_EQ(peak, half() + d) << "shift " << d;
        EXPECT_NEAR(a.ploty(half() + d, 0), 0, 1e-9) << "shift " << d;
    }
}

TEST_P(Correlation, SilentChannelAMarksEveryPointFailed) {
    const Frame silent(static_cast<std::size_t>(a.npoint), 0.0);
    fillSpectra(a, silent, bandLimited(a, rng));
    // With no power on ChA there is no scale: pwrsum is 0 and every point is marked failed at −20,
    // off the screen.
    a.crosscorr(1);
    EXPECT_EQ(a.pwrsum, 0);
    for (int j = 0; j < a.npoint; ++j) {
        ASSERT_EQ(a.ploty(j, 1), -20) << j;
        ASSERT_EQ(a.plotok(j, 1), 0) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, Correlation, ::testing::Values(0, 1, 2));

using CorrelationLineZero = AnalyzerTest;

TEST_F(CorrelationLineZero, ConstantFrameWeighsLineZeroByAHalf) {
    const Frame c(256, 2.0);
    fillSpectra(a, c, c);
    a.autocorr(0);
    a.crosscorr(0);
    for (int i = 0; i <= 256; ++i) {
        EXPECT_NEAR(a.corrbuf(i, 0), 0.5 * 4, 1e-12);
        EXPECT_NEAR(a.corrbuf(i, 2), 0.5 * 4, 1e-12);
    }
}

// ---- Nyquist plot ---------------------------------------------------------------------------

class NyquistPlot : public AnalyzerTest {
  protected:
    std::mt19937 rng{77u};
    using Op = RecordingSurface::Op;
};

TEST_F(NyquistPlot, IdenticalChannelsLieOnOnePoint) {
    const Frame x = bandLimited(a, rng);
    fillSpectra(a, x, x);
    // The frame has no mean: line 0 carries no power.
    a.pwrsp(0, 0) = a.pwrsp(0, 1) = a.crsre(0) = a.crsim(0) = 0;
    // Counts are taken first so the checks below see only what nyquistplot adds.
    const int clears = bench.upper.clears();
    const auto lowerItems = bench.lower.items().size();
    a.nyquistplot(1);
    const double yc = a.ycentre[1];
    // Equal channels give a transfer function of 1 at every line; its x position is xcentre plus
    // yc/vrange[2] per unit, and its y stays at yc.
    const double onePoint = a.xcentre + yc / a.vrange[2];
    // Line 0 has failed and is out of sight.
    EXPECT_EQ(a.plotok(0, 1), 0);
    EXPECT_EQ(a.ploty(0, 1), -20);
    EXPECT_EQ(a.ploty2(0, 1), -20);
    for (int k = 1; k <= a.nline; ++k) {
        ASSERT_EQ(a.plotok(k, 1), 1);
        ASSERT_NEAR(a.ploty2(k, 1), onePoint, 1e-9);
        ASSERT_NEAR(a.ploty(k, 1), yc, 1e-9);
    }
    // Cleared once; the grey circle, then line 0 set, line 1 set (its neighbour failed),
    // and lines 2..K joined.
    EXPECT_EQ(bench.upper.clears(), clears + 1);
    const auto& ops = bench.upper.items();
    ASSERT_EQ(ops.size(), static_cast<std::size_t>(a.nline + 2));
    EXPECT_EQ(ops[0].op, Op::Circle);
    EXPECT_EQ(ops[0].x1, a.xcentre);
    EXPECT_EQ(ops[0].y1, yc);
    // The circle's radius is recorded in x2 and equals yc.
    EXPECT_EQ(ops[0].x2, yc);
    EXPECT_EQ(ops[0].colour, colours::grey);
    EXPECT_EQ(ops[1].op, Op::Point);
    EXPECT_EQ(ops[1].x1, -20);
    EXPECT_EQ(ops[1].y1, -20);
    EXPECT_EQ(ops[2].op, Op::Point);
    for (std::size_t i = 3; i < ops.size(); ++i) {
        ASSERT_EQ(ops[i].op, Op::Line) << i;
        ASSERT_EQ(ops[i].colour, colours::cyan);
        ASSERT_NEAR(ops[i].x2, onePoint, 1e-9);
    }
    EXPECT_EQ(bench.lower.items().size(), lowerItems); // the other screen is untouched
}

TEST_F(NyquistPlot, PointsAreTheTransferFunctionOfEachLine) {
    const Frame x = bandLimited(a, rng);
    const Frame y = bandLimited(a, rng);
    fillSpectra(a, x, y);
    // A line where ChA has no power.
    a.pwrsp(7, 0) = 0;
    a.crsre(7) = 0;
    a.crsim(7) = 0;
    a.nyquistplot(0);
    const double yc = a.ycentre[0];
    const double scale = yc / a.vrange[2];
    for (int k = 1; k <= a.nline; ++k) {
        if (k == 7) continue;
        // ChB's spectrum as shown (conjugated) divided by ChA's.
        const Complex h = std::conj(line(y, k)) / std::conj(line(x, k));
        ASSERT_EQ(a.plotok(k, 0), 1) << k;
        ASSERT_NEAR(a.ploty2(k, 0), a.xcentre + scale * h.real(), 1e-6) << k;
        ASSERT_NEAR(a.ploty(k, 0), yc - scale * h.imag(), 1e-6) << k;
    }
    EXPECT_EQ(a.plotok(7, 0), 0);
    EXPECT_EQ(a.ploty(7, 0), -20);
    EXPECT_EQ(a.ploty2(7, 0), -20);
    // Line 7 and line 8 are set, not joined; line 9 is joined to line 8.
    const auto& ops = bench.lower.items();
    // ops[0] is the circle, so line k is ops[1 + k].
    ASSERT_EQ(ops.size(), static_cast<std::size_t>(a.nline + 2));
    EXPECT_EQ(ops[1 + 6].op, Op::Line);
    EXPECT_EQ(ops[1 + 7].op, Op::Point);
    EXPECT_EQ(ops[1 + 8].op, Op::Point);
    EXPECT_EQ(ops[1 + 9].op, Op::Line);
}

TEST_F(NyquistPlot, FarPointsAreKeptButNotJoined) {
    // Tiny ChA power with a unit cross value gives a huge transfer function: its x position is
    // kept beyond 65536 but the line is flagged failed.
    a.pwrsp(3, 0) = 1e-12;
    a.crsre(3) = 1;
    a.pwrsp(4, 0) = 1;
    a.crsim(4) = 1e308; // overflows on the scale
    a.pwrsp(5, 0) = 1;
    a.nyquistplot(0);
    EXPECT_EQ(a.plotok(3, 0), 0);
    EXPECT_GT(a.ploty2(3, 0), 65536);
    EXPECT_EQ(a.plotok(4, 0), 0);
    EXPECT_EQ(a.ploty(4, 0), -20);
    EXPECT_EQ(a.plotok(5, 0), 1);
    EXPECT_EQ(a.ploty(5, 0), a.ycentre[0]);
    EXPECT_EQ(a.ploty2(5, 0), a.xcentre);
    // Failed and far points must not put an infinite or NaN coordinate into any drawing operation.
    for (const auto& op : bench.lower.items()) {
        EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) &&
                    std::isfinite(op.y2));
    }
}

} // namespace
} // namespace tavo::test
