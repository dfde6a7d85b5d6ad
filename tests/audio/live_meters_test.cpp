// The live input's meters on the private server: a full-scale square on ChA lights its CLIP
// lamp, a sine 1 dB below full scale on ChB does not, and both read their levels in dBFS.
#include "audio_fixture.h"

#include "ui/input_meters.h"
#include "ui/main_window.h"
#include "ui/measurements_panel.h"

#include <QStatusBar>

#include <cmath>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;

TEST(LiveMeters, AFullScaleSquareLightsClipAndASineOneDecibelBelowDoesNot) {
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::MainWindow window;
    window.show();
    ui::InputMeters& meters = window.meters();
    EXPECT_FALSE(meters.isVisible()); // no live input yet
    FifoWriter writer(server()->inFifo());
    const double belowFull = std::pow(10.0, -1.0 / 20);
    writer.play([belowFull](std::int64_t n) {
        const double square = n % 96 < 48 ? 1.0 : -1.0;
        return std::pair{square, belowFull * std::sin(2 * M_PI * 500 * n / kRate)};
    });
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    ASSERT_NE(live, nullptr);
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    ASSERT_TRUE(live->startInput(choice));
    ASSERT_TRUE(waitFor([&] { return live->input()->ring().written() > 9600; }, 10000));
    runEvents(300);
    EXPECT_TRUE(meters.isVisible());
    EXPECT_TRUE(window.statusBar()->isVisible());
    const InputMeter& m = meters.meter();
    EXPECT_TRUE(m.channel(0).clipped);
    EXPECT_NEAR(m.channel(0).peakDbfs(), 0, 0.01);
    EXPECT_FALSE(m.channel(1).clipped);
    EXPECT_NEAR(m.channel(1).peakDbfs(), -1, 0.05);
    EXPECT_NEAR(m.channel(1).rmsDbfs(), -1, 0.05);
    // The square's largest 16-bit sample is a hair under full scale: it reads 0.0, not -0.0.
    EXPECT_EQ(meters.peakText(0), " 0.0 dBFS");
    EXPECT_EQ(meters.peakText(1), " -1.0 dBFS");
    // The Measurements panel reads the frame's peak in dBFS on the live input.
    window.measurements().show();
    window.measurements().refresh();
    const QStringList dbfs = window.measurements().shownFullScale(1);
    ASSERT_EQ(dbfs.size(), 2);
    ASSERT_TRUE(dbfs[1].endsWith(QStringLiteral(" dBFS"))) << dbfs[1].toStdString();
    EXPECT_NEAR(dbfs[1].section(QLatin1Char(' '), 0, 0).toDouble(), -1, 0.05);
    live->releaseDevices();
    window.close();
}

} // namespace
} // namespace tavo::test
