/*
 * Checks the analyzer's Normal and Fast DFTs at N = 256, 512 and 1024. Known tones and windows
 * land on the expected lines, and the FORC window weights only the points between its limits. Both
 * methods must match a DFT from the definition and each other, and Fast must equal a
 * one-term-at-a-time statement of its two-stage sums bit for bit. The Transform fixture fixes N
 * and method in SetUp, and analyze runs the transform and then powerstep; FastAgainstNormal calls
 * dftnormal and dftfast directly on one frame, and the last tests drive powerstep alone on
 * hand-set lines.
 */
#include "analysis/spectral_support.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <string>

namespace tavo::test {
namespace {

struct Geometry {
    int points;
    const char* method;
};

// Gives test names such as N256_Fast.
std::string geometryName(const ::testing::TestParamInfo<Geometry>& info) {
    return "N" + std::to_string(info.param.points) + "_" + info.param.method;
}

constexpr Geometry kGeometries[] = {{256, "Fast"},   {512, "Fast"},   {1024, "Fast"},
                                    {256, "Normal"}, {512, "Normal"}, {1024, "Normal"}};

// A frame analyzed by one method at one N (RECT unless a test chooses another window).
class Transform : public ::testing::TestWithParam<Geometry> {
  protected:
    // Button 0 selects Fast and button 1 selects Normal; the ASSERT confirms the method string
    // before any test body runs.
    void SetUp() override {
        setPoints(a, GetParam().points);
        a.cmdmethod_click(std::string(GetParam().method) == "Fast" ? 0 : 1);
        ASSERT_EQ(a.method, GetParam().method);
    }
    // Runs the transform and then powerstep, which forms pwrsp, crsre and crsim from specre and
    // specim; every power and cross check depends on that second step.
    void analyze() {
        if (a.method == "Fast")
            a.dftfast();
        else
            a.dftnormal();
        a.powerstep();
    }
    // Every line of channel ch other than those listed holds (almost) nothing.
    void expectEmptyExcept(int ch, std::initializer_list<int> lines, double tol) {
        for (int k = 0; k <= a.nline; ++k) {
            if (std::find(lines.begin(), lines.end(), k) != lines.end()) continue;
            EXPECT_NEAR(a.specre(k, ch), 0, tol) << "line " << k;
            EXPECT_NEAR(a.specim(k, ch), 0, tol) << "line " << k;
        }
    }
    Bench bench;
    Analyzer& a = bench.a;
};

// The fast tables take 2π as 6.283185307, short by 1.8e-10, so on a pure tone the Fast lines
// differ from the exact ones by up to about 4e-9 at N = 1024; these examples check amplitudes,
// not the last digits.
constexpr double kTol = 1e-7;

TEST_P(Transform, TenPeriodSineGivesItsAmplitudeOnLineTen) {
    const int n = a.npoint;
    fillChannel(a, 0, [&](int i) { return sineAt(i, 10, n); });
    fillChannel(a, 1, [&](int i) { return 0.5 * cosineAt(i, 10, n); });
    analyze();
    // The +j sign of the sum puts a sine on the imaginary part: Σ sin²θ over 10 whole periods is
    // N/2, and times 2/N that gives 1. The half-amplitude cosine gives 0.5 on the real part, so
    // the powers are 1 and 0.25.
    EXPECT_NEAR(a.specim(10, 0), 1, kTol);
    EXPECT_NEAR(a.specre(10, 0), 0, kTol);
    EXPECT_NEAR(a.pwrsp(10, 0), 1, kTol);
    EXPECT_NEAR(a.specre(10, 1), 0.5, kTol);
    EXPECT_NEAR(a.specim(10, 1), 0, kTol);
    EXPECT_NEAR(a.pwrsp(10, 1), 0.25, kTol);
    expectEmptyExcept(0, {10}, kTol);
    expectEmptyExcept(1, {10}, kTol);
}

TEST_P(Transform, HannWindowSpreadsASineOverThreeLines) {
    const int n = a.npoint;
    // Button 1 is Hann, with weight (1 − cos 2πn/N)/2. Its −cos term turns a unit sine into 0.5 at
    // k0 and −0.25 at k0 ± 1. Taking k0 up to nline − 1 keeps k0 + 1 within the lines.
    a.cmdwin_click(1);
    for (int k0 : {2, 10, a.nline - 1}) {
        fillChannel(a, 0, [&](int i) { return sineAt(i, k0, n); });
        fillChannel(a, 1, [&](int i) { return 2 * sineAt(i, k0, n); });
        analyze();
        EXPECT_NEAR(a.specim(k0, 0), 0.5, kTol) << "k0 " << k0;
        EXPECT_NEAR(a.specim(k0 - 1, 0), -0.25, kTol) << "k0 " << k0;
        EXPECT_NEAR(a.specim(k0 + 1, 0), -0.25, kTol) << "k0 " << k0;
        EXPECT_NEAR(a.specim(k0, 1), 1, kTol) << "k0 " << k0;
        EXPECT_NEAR(a.specim(k0 + 1, 1), -0.5, kTol) << "k0 " << k0;
        expectEmptyExcept(0, {k0 - 1, k0, k0 + 1}, kTol);
        for (int k = k0 - 1; k <= k0 + 1; ++k) EXPECT_NEAR(a.specre(k, 0), 0, kTol);
    }
}

TEST_P(Transform, ConstantIsNotDoubledOnLineZero) {
    fillChannel(a, 0, [](int) { return 2.0; });
    fillChannel(a, 1, [](int) { return -0.5; });
    analyze();
    EXPECT_NEAR(a.specre(0, 0), 2, 1e-12);
    EXPECT_NEAR(a.specim(0, 0), 0, 1e-12);
    EXPECT_NEAR(a.pwrsp(0, 0), 4, 1e-12);
    EXPECT_NEAR(a.specre(0, 1), -0.5, 1e-12);
    EXPECT_NEAR(a.crsre(0), -1, 1e-12);
    expectEmptyExcept(0, {0}, 1e-9);
    expectEmptyExcept(1, {0}, 1e-9);
}

TEST_P(Transform, ForceWindowCountsOnlyThePointsBetweenItsLimits) {
    std::mt19937 rng(7);
    fillNoise(a, rng, 1);
    // Button 2 is FORC. The limits become points 10 and 20, and both are read back as set.
    a.cmdwin_click(2);
    a.panel.hsforceright.setValue(20);
    a.panel.hsforceleft.setValue(10);
    ASSERT_EQ(a.panel.hsforceleft.value(), 10);
    ASSERT_EQ(a.panel.hsforceright.value(), 20);
    analyze();
    std::vector<double> x(static_cast<std::size_t>(a.npoint)), w(x.size(), 0.0);
    for (int i = 0; i <= a.lastpt; ++i) x[static_cast<std::size_t>(i)] = a.wave(i, 0);
    // Reference weights are 1 on points 10..20 inclusive and 0 elsewhere.
    for (int i = 10; i <= 20; ++i) w[static_cast<std::size_t>(i)] = 1;
    const auto ref = referenceLines(x, w, a.nline);
    for (int k = 0; k <= a.nline; ++k) {
        EXPECT_NEAR(a.specre(k, 0), ref[static_cast<std::size_t>(k)].real(), 1e-9) << k;
        EXPECT_NEAR(a.specim(k, 0), ref[static_cast<std::size_t>(k)].imag(), 1e-9) << k;
    }
    // Points outside the limits do not reach the spectrum at all.
    const double re5 = a.specre(5, 0), im5 = a.specim(5, 0);
    a.wave(9, 0) = 100;
    a.wave(21, 0) = -100;
    analyze();
    EXPECT_EQ(a.specre(5, 0), re5);
    EXPECT_EQ(a.specim(5, 0), im5);
}

TEST_P(Transform, ForceWindowOverTheWholeFrameEqualsRect) {
    std::mt19937 rng(11);
    fillNoise(a, rng, 3);
    a.cmdwin_click(0);
    analyze();
    const Array2D<double> re = a.specre, im = a.specim;
    a.cmdwin_click(2);
    // Choosing FORC afresh starts its limits at 0 and lastpt, so every weight is 1 and the lines
    // must equal RECT's exactly.
    ASSERT_EQ(a.panel.hsforceleft.value(), 0);
    ASSERT_EQ(a.panel.hsforceright.value(), a.lastpt);
    analyze();
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k <= a.nline; ++k) {
            EXPECT_EQ(a.specre(k, ch), re(k, ch));
            EXPECT_EQ(a.specim(k, ch), im(k, ch));
        }
}

TEST_P(Transform, IdenticalChannelsHaveARealCrossSpectrumEqualToThePower) {
    std::mt19937 rng(3);
    fillNoise(a, rng, 1);
    fillChannel(a, 1, [&](int i) { return a.wave(i, 0); });
    for (int w = 0; w < 3; ++w) {
        a.cmdwin_click(w);
        analyze();
        for (int k = 0; k <= a.nline; ++k) {
            // With B equal to A, the cross spectrum is A·conj(A), whose imaginary part must be
            // exactly 0 for each window.
            EXPECT_EQ(a.crsim(k), 0) << "window " << w << " line " << k;
            EXPECT_DOUBLE_EQ(a.crsre(k), a.pwrsp(k, 0)) << "window " << w << " line " << k;
            EXPECT_DOUBLE_EQ(a.pwrsp(k, 1), a.pwrsp(k, 0));
        }
    }
}

// Against a DFT from the definition: catches a sign or scaling slip that both methods share.
TEST_P(Transform, MatchesAPlainComplexDft) {
    // Seeding from N gives each geometry its own noise, repeatable from run to run.
    std::mt19937 rng(static_cast<unsigned>(a.npoint));
    const double amplitude = 5;
    for (int w = 0; w < 3; ++w) {
        a.cmdwin_click(w);
        // FORC limits of N/4 and N/2, matched by the reference weights below.
        if (w == 2) {
            a.panel.hsforceleft.setValue(a.npoint / 4);
            a.panel.hsforceright.setValue(a.npoint / 2);
        }
        fillNoise(a, rng, amplitude);
        analyze();
        std::vector<double> weight(static_cast<std::size_t>(a.npoint));
        // Reference weights for RECT, Hann and FORC; the FORC weights include both limits.
        for (int i = 0; i <= a.lastpt; ++i)
            weight[static_cast<std::size_t>(i)] =
                w == 0   ? 1.0
                : w == 1 ? (1 - std::cos(2 * std::numbers::pi * i / a.npoint)) / 2
                         : (i >= a.npoint / 4 && i <= a.npoint / 2 ? 1.0 : 0.0);
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<double> x(weight.size());
            for (int i = 0; i <= a.lastpt; ++i) x[static_cast<std::size_t>(i)] = a.wave(i, ch);
            const auto ref = referenceLines(x, weight, a.nline);
            for (int k = 0; k <= a.nline; ++k) {
                const auto& r = ref[static_cast<std::size_t>(k)];
                // The line tolerance scales with the amplitude 5, and the power tolerance with its
                // square.
                ASSERT_NEAR(a.specre(k, ch), r.real(), 1e-9 * amplitude)
                    << "window " << w << " ch " << ch << " line " << k;
                ASSERT_NEAR(a.specim(k, ch), r.imag(), 1e-9 * amplitude)
                    << "window " << w << " ch " << ch << " line " << k;
                ASSERT_NEAR(a.pwrsp(k, ch), std::norm(r), 1e-8 * amplitude * amplitude);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllGeometries, Transform, ::testing::ValuesIn(kGeometries), geometryName);

// ---- Fast against Normal ---------------------------------------------------------------------

struct MethodCase {
    int points;
    int window;
};

class FastAgainstNormal : public ::testing::TestWithParam<MethodCase> {
  protected:
    Bench bench;
    Analyzer& a = bench.a;
};

TEST_P(FastAgainstNormal, AgreeOnEveryLineOfRandomFrames) {
    setPoints(a, GetParam().points);
    a.cmdwin_click(GetParam().window);
    // FORC limits of 13 and lastpt − 7, so the window cuts both ends of the frame.
    if (GetParam().window == 2) {
        a.panel.hsforceright.setValue(a.lastpt - 7);
        a.panel.hsforceleft.setValue(13);
    }
    std::mt19937 rng(static_cast<unsigned>(GetParam().points * 3 + GetParam().window));
    // Three amplitudes, each with a tolerance scaled to it, so the match is relative.
    for (double amplitude : {1.0, 1e-3, 1e3}) {
        for (int frame = 0; frame < 3; ++frame) {
            fillNoise(a, rng, amplitude);
            a.dftnormal();
            // Copies of Normal's lines, taken before dftfast overwrites specre and specim.
            const Array2D<double> re = a.specre, im = a.specim;
            a.dftfast();
            for (int ch = 0; ch < 2; ++ch)
                for (int k = 0; k <= a.nline; ++k) {
                    ASSERT_NEAR(a.specre(k, ch), re(k, ch), 1e-9 * amplitude)
                        << "ch " << ch << " line " << k;
                    ASSERT_NEAR(a.specim(k, ch), im(k, ch), 1e-9 * amplitude)
                        << "ch " << ch << " line " << k;
                }
        }
    }
}

// The two-stage sums of the Fast method written out one line and one term at a time. The
// transform itself works several values per instruction; it must still add the same terms in
// the same order, so that its spectra (and every file saved from them) stay the same to the
// last bit.
void twoStageSums(const Analyzer& a, Array2D<double>& re, Array2D<double>& im) {
    // With j < m and q < p, the index j + q·m reaches m·p − 1, so the frame is read as p rows of m
    // points. The weights are taken from wintab column winidx.
    const int n = a.npoint, m = a.msub, p = a.pfact;
    const double* w = a.wintab.column(a.winidx);
    Array2D<double> stgre, stgim;
    for (int ch = 0; ch < 2; ++ch) {
        const double* x = a.wave.column(ch);
        stgre.redim(m - 1, p - 1);
        stgim.redim(m - 1, p - 1);
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < m; ++j) {
                // The q = 0 term enters without a table factor and adds nothing to the imaginary
                // sum. For q ≥ 1, each weighted sample is multiplied by pcos(q, i) and psin(q, i).
                double sre = w[j] * x[j], sim = 0;
                for (int q = 1; q < p; ++q) {
                    const double v = w[j + q * m] * x[j + q * m];
                    sre += v * a.pcos(q, i);
                    sim += v * a.psin(q, i);
                }
                stgre(j, i) = sre;
                stgim(j, i) = sim;
            }
        for (int k = 0; k <= a.nline; ++k) {
            const int r = k % p;
            double sre = stgre(0, r), sim = stgim(0, r);
            for (int j = 1; j < m; ++j) {
                // Adds the complex product of the twiddle twcos + j·twsin with the stage-one value
                // for j = 1..m − 1, after starting from the j = 0 term.
                sre += a.twcos(j, k) * stgre(j, r) - a.twsin(j, k) * stgim(j, r);
                sim += a.twcos(j, k) * stgim(j, r) + a.twsin(j, k) * stgre(j, r);
            }
            const double scale = k > 0 ? 2 : 1;
            // Divides by n before scaling by 2, in that order, because the test compares bits.
            re(k, ch) = sre / n * scale;
            im(k, ch) = sim / n * scale;
        }
    }
}

TEST_P(FastAgainstNormal, FastIsTheTwoStageSumsToTheLastBit) {
    setPoints(a, GetParam().points);
    a.cmdwin_click(GetParam().window);
    std::mt19937 rng(static_cast<unsigned>(GetParam().points + GetParam().window));
    // Amplitudes near both ends of the double range, where a different order of the same
    // operations can round differently.
    for (double amplitude : {1.0, 1e-300, 1e300}) {
        fillNoise(a, rng, amplitude);
        a.dftfast();
        // Copies of Fast's arrays, so twoStageSums gets arrays of the right bounds to overwrite.
        Array2D<double> re = a.specre, im = a.specim;
        twoStageSums(a, re, im);
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k <= a.nline; ++k) {
                ASSERT_EQ(a.specre(k, ch), re(k, ch)) << "ch " << ch << " line " << k;
                ASSERT_EQ(a.specim(k, ch), im(k, ch)) << "ch " << ch << " line " << k;
            }
    }
}

constexpr MethodCase kMethodCases[] = {{256, 0}, {256, 1},  {256, 2},  {512, 0}, {512, 1},
                                       {512, 2}, {1024, 0}, {1024, 1}, {1024, 2}};

std::string methodCaseName(const ::testing::TestParamInfo<MethodCase>& info) {
    // Window indices 0, 1 and 2 are the RECT, HANI and FORC buttons.
    static const char* const names[] = {"RECT", "HANI", "FORC"};
    return "N" + std::to_string(info.param.points) + "_" + names[info.param.window];
}

INSTANTIATE_TEST_SUITE_P(EveryNAndWindow, FastAgainstNormal, ::testing::ValuesIn(kMethodCases),
                         methodCaseName);

// ---- Power and cross spectra ---------------------------------------------------------------

using PowerStep = AnalyzerTest;

TEST_F(PowerStep, FormsPowersAndChannelATimesConjugateOfB) {
    const std::complex<double> lineA(3, 4), lineB(1, -2);
    a.specre(7, 0) = lineA.real();
    a.specim(7, 0) = lineA.imag();
    a.specre(7, 1) = lineB.real();
    a.specim(7, 1) = lineB.imag();
    a.powerstep();
    const auto cross = lineA * std::conj(lineB);
    EXPECT_DOUBLE_EQ(a.pwrsp(7, 0), 25);
    EXPECT_DOUBLE_EQ(a.pwrsp(7, 1), 5);
    EXPECT_DOUBLE_EQ(a.crsre(7), cross.real());
    EXPECT_DOUBLE_EQ(a.crsim(7), cross.imag());
    EXPECT_EQ(a.pwrsp(6, 0), 0);
}

TEST_F(PowerStep, SineOfAmplitudeAGivesAPowerLineOfASquared) {
    fillChannel(a, 0, [](int i) { return 3 * sineAt(i, 20, 256); });
    a.analyseframe();
    EXPECT_NEAR(a.pwrsp(20, 0), 9, 1e-7);
}

} // namespace
} // namespace tavo::test
