// The FFT method gives the window's spectra: at N = 256, 512 and 1024 its lines, power and
// cross spectra and correlations agree with the Normal method within 1e-8 of full scale.
#include "cli/frame_engine.h"
#include "cli_fixtures.h"
#include "instrument/frame_writer.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

using cli::FrameEngine;

// Each case sets one size, one window index and one correlation channel.
struct FftCase {
    int n;
    // This index is given to cmdwin_click. Only index 2 uses the force sliders in the window.
    int window;
    int ch; // the correlation shown: 0, 1 or 2 (cross)
};

// A frame of full scale ±1: a tone off the line grid and a pseudo-random part.
void fillFrame(double* a, double* b, int n) {
    // The samples are interleaved 16-bit ChA/ChB values. Dividing by 32768 maps them into ±1 full
    // scale.
    const std::vector<int> s = stereoSamples(n, 99);
    for (int i = 0; i < n; ++i) {
        a[i] = s[2 * static_cast<std::size_t>(i)] / 32768.0;
        b[i] = s[2 * static_cast<std::size_t>(i) + 1] / 32768.0;
    }
}

// Returns the largest magnitude among count values, or 0 for none. It sets the correlation's full
// scale.
double largest(const double* x, long long count) {
    double m = 0;
    for (long long i = 0; i < count; ++i) m = std::max(m, std::fabs(x[i]));
    return m;
}

// AnalyzerTest supplies the window's analyzer as a.
class FftMethod : public AnalyzerTest, public ::testing::WithParamInterface<FftCase> {};

TEST_P(FftMethod, AgreesWithNormalWithin1e8) {
    const FftCase& c = GetParam();
    while (a.npoint != c.n) a.cmdPup_click();
    // Method 1 is set here, and the window index is passed unchanged.
    a.cmdmethod_click(1);
    a.cmdwin_click(c.window);
    // For N = 512 the forced span runs from 64 to 384. The engine always receives it, but the
    // window only when window 2 uses it.
    const int left = c.n / 8, right = c.n - c.n / 4;
    if (c.window == 2) {
        a.panel.hsforceleft.setValue(left);
        a.panel.hsforceright.setValue(right);
    }
    a.cmdcorr_click(c.ch);
    // The engine takes display 0's mode, channel, captions and time and frequency steps from the
    // window.
    cli::ScreenSetting screen{a.dispmode[0],           a.dispch[0], a.panel.lblmode[0].caption,
                              a.panel.lblm[0].caption, a.dt,        a.df};
    cli::Options o;
    o.n = c.n;
    o.window = c.window;
    o.forceLeft = left;
    o.forceRight = right;
    o.method = Method::Fft;
    FrameEngine fft(o, screen);
    // The engine must produce as many lines for N as the window does before any values can be
    // compared line by line.
    ASSERT_EQ(FrameEngine::linesFor(c.n), a.nline);

    // The window's Normal method, as the analyzer analyzes and draws a frame.
    fillFrame(a.wave.column(0), a.wave.column(1), c.n);
    // The same frame goes into both, column 0 as ChA and column 1 as ChB.
    fillFrame(fft.wave(0), fft.wave(1), c.n);
    // With averaging off, the window's spectra are those of this one frame alone.
    a.avgon = false;
    a.analyseframe();
    a.drawscreens();
    fft.transform();
    const FrameData x = screenFrameData(a, 0);
    const FrameData y = fft.result();
    // nline + 1 covers every line including DC.
    const long long lines = a.nline + 1;
    for (int ch = 0; ch < 2; ++ch) {
        for (long long k = 0; k < lines; ++k) {
            ASSERT_NEAR(y.specre[ch][k], x.specre[ch][k], 1e-8) << ch << " " << k;
            ASSERT_NEAR(y.specim[ch][k], x.specim[ch][k], 1e-8) << ch << " " << k;
            ASSERT_NEAR(y.pwrsp[ch][k], x.pwrsp[ch][k], 1e-8) << ch << " " << k;
        }
    }
    for (long long k = 0; k < lines; ++k) {
        ASSERT_NEAR(y.crsre[k], x.crsre[k], 1e-8) << k;
        ASSERT_NEAR(y.crsim[k], x.crsim[k], 1e-8) << k;
    }
    // The correlations relative to their own full scale, as they are shown and saved.
    const double scale = largest(x.corrbuf[c.ch], c.n + 1);
    ASSERT_GT(scale, 0);
    for (long long i = 0; i <= c.n; ++i)
        ASSERT_NEAR(y.corrbuf[c.ch][i] / scale, x.corrbuf[c.ch][i] / scale, 1e-8) << i;
    // pwrsum is compared as a ratio only in the cross-correlation case.
    if (c.ch == 2) {
        EXPECT_NEAR(y.pwrsum / x.pwrsum, 1, 1e-8);
    }
}

// The six cases cover each size twice, each window index twice and each correlation channel twice.
INSTANTIATE_TEST_SUITE_P(SizesWindowsAndChannels, FftMethod,
                         ::testing::Values(FftCase{256, 0, 0}, FftCase{256, 1, 2},
                                           FftCase{512, 2, 1}, FftCase{512, 1, 0},
                                           FftCase{1024, 1, 2}, FftCase{1024, 0, 1}));

// The whole program at hop 512 averages about 38 frames of the 20000-point recording, comparing
// the FFT method with the Normal one.
TEST(FftMethodProgram, AveragedTransferFunctionMatchesNormal) {
    TempDir dir;
    const std::string rec = stereoWave(dir, "rec.wav", 20000);
    const std::string common =
        quoted(rec) + " --mode XFER --view REAL --n 1024 --window HANI --hop 512";
    const ProgramRun normal = analyze(dir, common + " --method normal");
    ASSERT_EQ(normal.code, 0) << normal.err;
    const ProgramRun fft = analyze(dir, common + " --method fft");
    ASSERT_EQ(fft.code, 0) << fft.err;
    // Same head lines, same number of lines.
    EXPECT_EQ(fft.out.substr(0, fft.out.find("XFER_REAL")),
              normal.out.substr(0, normal.out.find("XFER_REAL")));
    const std::vector<double> x = values(normal.out), y = values(fft.out);
    // N = 1024 gives 1024 / 2.56 = 400 lines plus DC, so 401 values.
    ASSERT_EQ(x.size(), 401u);
    ASSERT_EQ(y.size(), x.size());
    // The tolerance is 100 times the single-frame bound, to allow for the averaging.
    for (std::size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(y[k], x[k], 1e-8 * 100) << k;
}

TEST(FftMethodProgram, LargeFramesHaveTheirLines) {
    TempDir dir;
    // 70000 points at 48 kHz leave room for one 65536-point frame.
    const std::string rec = stereoWave(dir, "rec.wav", 70000, 48000);
    const ProgramRun r = analyze(dir, quoted(rec) + " --mode SPEC --method fft --n 65536");
    ASSERT_EQ(r.code, 0) << r.err;
    // 65536 / 2.56 = 25600 lines, plus DC, gives 25601 values.
    EXPECT_NE(r.out.find("//K[line]\r\n//25600\r\n"), std::string::npos);
    EXPECT_EQ(values(r.out).size(), 25601u);
    const ProgramRun corr =
        analyze(dir, quoted(rec) + " --mode CORR --method fft --n 4096 --hop 1000");
    ASSERT_EQ(corr.code, 0) << corr.err;
    const std::vector<double> c = values(corr.out);
    ASSERT_EQ(c.size(), 4096u);
    // Lags run over 4096 points with lag 0 at the middle index, 2048.
    EXPECT_DOUBLE_EQ(c[2048], 1); // lag 0 of an auto-correlation normalized to 1
}

} // namespace
} // namespace tavo::test
