// The readings of a frame are the same whether or not its lines were amplitude-corrected.
#include "analysis/spectral_support.h"
#include "measure/frame_readings.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <numbers>

namespace tavo::test {
namespace {

struct Shape {
    const char* name;
    int button; // a panel window, or -1 for Blackman-Harris
};

class CorrectedReadings : public AnalyzerTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(CorrectedReadings, LevelAndNoiseStayAsUncorrected) {
    if (GetParam().button >= 0)
        a.cmdwin_click(GetParam().button);
    else
        a.setwindow(WindowShape::BlackmanHarris);
    std::mt19937 rng(9);
    std::normal_distribution<double> g(0, 0.001);
    // A 0.5 V sine between two lines with its second harmonic and a little noise.
    fillChannel(a, 0, [&](int i) {
        const double t = 2 * std::numbers::pi * 20.3 * i / a.npoint;
        return 0.5 * std::sin(t) + 0.01 * std::sin(2 * t) + g(rng);
    });
    fillChannel(a, 1, [&](int) { return g(rng); });
    a.analyseframe();
    const FrameReadings plain = readFrame(frameView(a));
    a.ampcorr = true;
    a.analyseframe();
    const FrameReadings corrected = readFrame(frameView(a));
    const ChannelReadings& p = plain.channel[0];
    const ChannelReadings& c = corrected.channel[0];
    ASSERT_TRUE(p.level && c.level && p.thd && c.thd && p.snr && c.snr);
    EXPECT_NEAR(*p.level, 0.5 / std::numbers::sqrt2, 0.01);
    EXPECT_NEAR(*c.level / *p.level, 1, 1e-12);
    EXPECT_NEAR(*c.thd / *p.thd, 1, 1e-12);
    EXPECT_NEAR(*c.snr, *p.snr, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Windows, CorrectedReadings,
                         ::testing::Values(Shape{"HANI", 1}, Shape{"BlackmanHarris", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
