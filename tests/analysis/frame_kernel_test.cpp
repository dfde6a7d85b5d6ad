// The frame kernel's three transforms give the same lines for the same frame (within 1e-8 of
// full scale: the direct methods' tables take 2π to ten digits), and its lines and
// correlations follow their definitions: a sine off the line grid and noise, every window.

#include "analysis/frame_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace tavo {
namespace {

// One instantiation: the test name, the frame length, the window kind, the shape passed with it
// and whether amplitude correction is asked for. The non-Shape cases still pass Hamming.
struct KernelCase {
    const char* name;
    long long n;
    WindowKind window;
    WindowShape shape;
    bool corrected;
};

// A fixed seed means each method transforms the same samples: a 0.7 sine of `cycles` periods over
// the n points plus Gaussian noise of spread 0.1. Fractional counts such as 10.3 or 31.7 put the
// sine between lines, so it leaks into its neighbours.
std::vector<double> frame(long long n, unsigned seed, double cycles) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 0.1);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] =
            0.7 * std::sin(2 * std::numbers::pi * cycles * static_cast<double>(i) / n) + noise(rng);
    return x;
}

// Every method gets the same spec apart from m. The FORC limits scale with n; for n = 256 they are
// 256/8 = 32 and 256 − 51 = 205.
FrameSpec specOf(const KernelCase& c, Method m) {
    FrameSpec s;
    s.n = c.n;
    s.method = m;
    s.window = c.window;
    s.shape = c.shape;
    s.beta = 8.6;
    s.forceLeft = c.n / 8;
    s.forceRight = c.n - c.n / 5;
    s.amplitudeCorrection = c.corrected;
    return s;
}

class Kernel : public ::testing::TestWithParam<KernelCase> {};

TEST_P(Kernel, NormalFastAndFftGiveTheSameLinesAndCorrelations) {
    const KernelCase& c = GetParam();
    const std::vector<double> a = frame(c.n, 1, 10.3), b = frame(c.n, 2, 31.7);
    // The line count comes from a spec with only n set, so it depends on the frame length alone.
    // The loops below run l = 0..k, which is k + 1 lines.
    const long long k = FrameSpec{c.n}.lines();
    Array2D<double> re[3], im[3];
    std::vector<double> corr[3];
    const Method methods[3] = {Method::Normal, Method::Fast, Method::Fft};
    for (int m = 0; m < 3; ++m) {
        FrameKernel kernel(specOf(c, methods[m]));
        // Upper bounds k and 1 give rows 0..k for the lines, column 0 for the first frame and
        // column 1 for the second.
        re[m].redim(static_cast<int>(k), 1);
        im[m].redim(static_cast<int>(k), 1);
        kernel.transform(a.data(), b.data(), re[m], im[m]);
        // ChB's cross-correlation with ChA, from the cross spectrum conj(A)·B.
        std::vector<double> cre(static_cast<std::size_t>(k + 1)), cim(cre.size());
        for (long long l = 0; l <= k; ++l) {
            const std::complex<double> x(re[m](l, 0), im[m](l, 0)), y(re[m](l, 1), im[m](l, 1));
            const std::complex<double> p = std::conj(x) * y;
            cre[static_cast<std::size_t>(l)] = p.real();
            cim[static_cast<std::size_t>(l)] = p.imag();
        }
        // The kernel is handed the middle entry, index n/2, of n + 1 zeroed slots. The comparison
        // below covers all n + 1, so a slot one method leaves unwritten must stay 0 for the others
        // too.
        corr[m].assign(static_cast<std::size_t>(c.n + 1), 0);
        kernel.crossCorrelation(cre.data(), cim.data(), corr[m].data() + c.n / 2);
    }
    // Normal (index 0) is the reference. Fast and FFT must match each of its lines on both
    // channels to 1e-8, and then every correlation slot.
    for (int m = 1; m < 3; ++m)
        for (int ch = 0; ch < 2; ++ch)
            for (long long l = 0; l <= k; ++l) {
                ASSERT_NEAR(re[m](l, ch), re[0](l, ch), 1e-8) << m << " " << ch << " " << l;
                ASSERT_NEAR(im[m](l, ch), im[0](l, ch), 1e-8) << m << " " << ch << " " << l;
            }
    for (int m = 1; m < 3; ++m)
        for (std::size_t j = 0; j < corr[0].size(); ++j)
            ASSERT_NEAR(corr[m][j], corr[0][j], 1e-8) << m << " " << j;
}

// Passing nullptr for the second frame must leave column 0 bit for bit as it was with a partner,
// so the first channel's lines cannot depend on the second.
TEST_P(Kernel, OneChannelAloneIsThePairsFirstColumn) {
    const KernelCase& c = GetParam();
    const std::vector<double> a = frame(c.n, 3, 7.5), b = frame(c.n, 4, 2.25);
    const int k = static_cast<int>(FrameSpec{c.n}.lines());
    FrameKernel kernel(specOf(c, Method::Fft));
    Array2D<double> re(0, k, 0, 1), im(0, k, 0, 1), reAlone(0, k, 0, 1), imAlone(0, k, 0, 1);
    kernel.transform(a.data(), b.data(), re, im);
    kernel.transform(a.data(), nullptr, reAlone, imAlone);
    for (int l = 0; l <= k; ++l) {
        EXPECT_EQ(reAlone(l, 0), re(l, 0));
        EXPECT_EQ(imAlone(l, 0), im(l, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Kernel,
    ::testing::Values(
        KernelCase{"Rect256", 256, WindowKind::Rect, WindowShape::Hamming, false},
        KernelCase{"Hani512", 512, WindowKind::Hani, WindowShape::Hamming, false},
        KernelCase{"Forc1024", 1024, WindowKind::Forc, WindowShape::Hamming, false},
        KernelCase{"FlatTopCorrected256", 256, WindowKind::Shape, WindowShape::FlatTop, true},
        KernelCase{"KaiserCorrected1024", 1024, WindowKind::Shape, WindowShape::Kaiser, true}),
    [](const ::testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

// A sine on a line reads its amplitude there with the correction, whatever the window.
TEST(KernelCorrection, ASineOnALineReadsItsAmplitude) {
    for (const WindowKind w : {WindowKind::Rect, WindowKind::Hani, WindowKind::Shape}) {
        FrameSpec s;
        s.n = 1024;
        s.method = Method::Fast;
        s.window = w;
        s.shape = WindowShape::BlackmanHarris;
        s.amplitudeCorrection = true;
        FrameKernel kernel(s);
        std::vector<double> x(1024);
        for (int i = 0; i < 1024; ++i)
            x[static_cast<std::size_t>(i)] = 0.25 * std::cos(2 * std::numbers::pi * 64 * i / 1024);
        Array2D<double> re(0, 400, 0, 1), im(0, 400, 0, 1);
        kernel.transform(x.data(), x.data(), re, im);
        EXPECT_NEAR(std::hypot(re(64, 0), im(64, 0)), 0.25, 1e-6) << static_cast<int>(w);
    }
}

} // namespace
} // namespace tavo
