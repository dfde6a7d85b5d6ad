// Fractional-octave smoothing against numpy's band-by-band means (smoothing_reference.py).
#include "measure/octave_smoothing.h"

#include "measure/delay_pair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Writes the vector's bytes as they lie in memory, with no header, so a complex vector becomes
// interleaved real and imaginary doubles; that is why the complex reference below is read as 2 *
// (k + 1) doubles.
template <typename T> void write(const fs::path& file, const std::vector<T>& x) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(x.data()),
              static_cast<std::streamsize>(x.size() * sizeof(T)));
}

TEST(OctaveSmoothing, AgreesWithNumpyForEveryFraction) {
    // A spectrum over 120 dB: a steep fall with random ripple and a few deep notches; the
    // complex one a random walk of phase, as a transfer function over a long delay looks.
    constexpr std::size_t k = 8192;
    // A fixed seed gives the same spectrum on every run, so numpy smooths exactly the values the
    // C++ code smooths.
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> magnitude(k + 1);
    std::vector<std::complex<double>> values(k + 1);
    double phase = 0;
    for (std::size_t i = 0; i <= k; ++i) {
        const double fall = std::pow(10.0, -6.0 * static_cast<double>(i) / k);
        magnitude[i] = fall * (0.2 + u(rng)) * (i % 997 == 5 ? 1e-9 : 1);
        // Each step is uniform in [-0.09, 0.21) rad, a random walk with a drift of +0.06 rad per
        // line.
        phase += 0.3 * (u(rng) - 0.3);
        values[i] = std::polar(fall * (0.5 + u(rng)), phase);
    }
    const fs::path dir = fs::path(testing::TempDir()) / "tavo_smoothing";
    fs::create_directories(dir);
    write(dir / "magnitude.bin", magnitude);
    write(dir / "complex.bin", values);
    std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                          "/tests/measure/smoothing_reference.py " + dir.string() + " " +
                          std::to_string(k);
    // The script takes the folder, k and then every offered fraction, and writes one magnitude and
    // one complex file per fraction.
    for (int b : OctaveSmoothing::kFractions) command += " " + std::to_string(b);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (int b : OctaveSmoothing::kFractions) {
        SCOPED_TRACE("1/" + std::to_string(b) + " octave");
        const std::vector<double> refMagnitude =
            readSamples(dir / ("magnitude_" + std::to_string(b) + ".bin"), k + 1);
        const std::vector<double> refComplex =
            readSamples(dir / ("complex_" + std::to_string(b) + ".bin"), 2 * (k + 1));
        ASSERT_EQ(refMagnitude.size(), k + 1);
        ASSERT_EQ(refComplex.size(), 2 * (k + 1));
        OctaveSmoothing smoothing(b);
        ASSERT_EQ(smoothing.fraction(), b);
        std::vector<double> m(k + 1);
        std::vector<std::complex<double>> c(k + 1);
        smoothing.smoothMagnitude(magnitude.data(), k, m.data());
        smoothing.smoothComplex(values.data(), k, c.data());
        for (std::size_t i = 0; i <= k; ++i) {
            // The magnitude tolerance is relative to the reference line, so lines deep in a notch
            // are held as tightly as loud ones.
            ASSERT_NEAR(m[i], refMagnitude[i], 1e-12 * refMagnitude[i]) << i;
            const std::complex<double> ref(refComplex[2 * i], refComplex[2 * i + 1]);
            // The complex tolerance is relative to the input line, since a band whose phases
            // cancel can smooth to nearly zero and a relative bound on that would be unreachable.
            ASSERT_NEAR(std::abs(c[i] - ref), 0, 1e-12 * std::abs(values[i])) << i;
        }
    }
    fs::remove_all(dir);
}

struct BandCase {
    int fraction;
    std::size_t line, first, last;
};

TEST(OctaveSmoothing, BandsReachHalfTheFractionEitherSide) {
    // Line 100 at 1/1 octave: 100/√2 = 70.7 … 141.4; at 1/3: 100/2^(1/6) = 89.09 … 112.2.
    const BandCase cases[] = {{1, 100, 71, 141},     {3, 100, 90, 112}, {48, 100, 100, 100},
                              {48, 1000, 993, 1007}, {1, 1, 1, 1},      {1, 3, 3, 4}};
    for (const BandCase& c : cases) {
        const OctaveSmoothing s(c.fraction);
        EXPECT_EQ(s.bandFirst(c.line), c.first) << c.fraction << " " << c.line;
        EXPECT_EQ(s.bandLast(c.line, 100000), c.last) << c.fraction << " " << c.line;
    }
    // Cut short at the last line.
    EXPECT_EQ(OctaveSmoothing(1).bandLast(100, 120), 120u);
}

TEST(OctaveSmoothing, AveragesPowersNotMagnitudes) {
    // Lines 1 … 2 at 1/1 octave: line 1's band is line 1 alone, line 2's is 2 (1.41 … 2.83).
    const double magnitude[] = {5, 3, 4};
    double out[3];
    OctaveSmoothing s(1);
    s.smoothMagnitude(magnitude, 2, out);
    EXPECT_EQ(out[0], 5);
    EXPECT_DOUBLE_EQ(out[1], 3);
    EXPECT_DOUBLE_EQ(out[2], 4);
    // Lines 2 … 4 at 1/1: line 3's band is 3 … 4 (2.12 … 4.24), as powers 3² and 4²: √12.5.
    const double more[] = {0, 0, 0, 3, 4};
    double out5[5];
    s.smoothMagnitude(more, 4, out5);
    EXPECT_DOUBLE_EQ(out5[3], std::sqrt(12.5));
    // Complex values: line 3's band, opposite phases, cancels; line 2's is line 2 alone.
    const std::complex<double> v[] = {1, {1, 0}, {-1, 0}, {0, 2}, {0, -2}};
    std::complex<double> outC[5];
    s.smoothComplex(v, 4, outC);
    EXPECT_EQ(outC[0], 1.0);
    EXPECT_EQ(outC[2], std::complex<double>(-1, 0));
    EXPECT_EQ(outC[3], std::complex<double>(0, 0));
}

// 0 maps to 1 and 100 to 48; 2, equally far from 1 and 3, maps to 1.
TEST(OctaveSmoothing, AnUnofferedFractionIsTakenAsTheNearest) {
    EXPECT_EQ(OctaveSmoothing(2).fraction(), 1);
    EXPECT_EQ(OctaveSmoothing(10).fraction(), 12);
    EXPECT_EQ(OctaveSmoothing(100).fraction(), 48);
    EXPECT_EQ(OctaveSmoothing(0).fraction(), 1);
}

} // namespace
} // namespace tavo::test
