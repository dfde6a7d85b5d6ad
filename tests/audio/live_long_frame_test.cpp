// Long frames on the live source: two tones 5 Hz apart, which a 1024-point frame at 48 kHz
// (lines 46.9 Hz apart) cannot tell apart, are two peaks at N = 32768 (lines 1.46 Hz apart).
// With TAVO_LONG_SCREENSHOT naming a file (scripts/long_frame_screenshot.sh, on a virtual
// display) the window is kept there as a picture.
#include "audio_fixture.h"

#include "ui/main_window.h"
#include "ui/screenshot.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;

// Lines of ChA's power spectrum that stand above both neighbours and above a tenth of the
// largest, below fmaxLine.
std::vector<int> peaksBelow(const Analyzer& a, int fmaxLine) {
    double top = 0;
    for (int k = 1; k <= fmaxLine; ++k) top = std::max(top, a.pwrsp(k, 0));
    std::vector<int> peaks;
    for (int k = 2; k < fmaxLine; ++k)
        if (a.pwrsp(k, 0) > a.pwrsp(k - 1, 0) && a.pwrsp(k, 0) > a.pwrsp(k + 1, 0) &&
            a.pwrsp(k, 0) > 0.1 * top)
            peaks.push_back(k);
    return peaks;
}

TEST(LiveLongFrame, TwoTonesFiveHertzApartAreTwoPeaks) {
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::MainWindow window;
    window.show();
    ui::FrmMain& frm = window.form();
    Analyzer& a = frm.analyzer();
    FifoWriter writer(server()->inFifo());
    writer.play([](std::int64_t n) {
        const double t = static_cast<double>(n) / kRate;
        const double x = 0.4 * std::sin(2 * M_PI * 40 * t) + 0.2 * std::sin(2 * M_PI * 45 * t);
        return std::pair{x, 0.5 * x};
    });
    frm.act([&] {
        a.setframelength(32768);
        a.cmdwin_click(1);
        a.cmdspec_click(0);
        a.cmdxlog_click();
        a.cmdsecond_click();
        a.cmdxfer_click();
    });
    EXPECT_EQ(a.panel.lblmethod.caption, "N=32768 FFT");
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    ASSERT_NE(live, nullptr);
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    ASSERT_TRUE(live->startInput(choice));
    // Two full frames of signal, so the newest frame holds nothing from before the tones.
    ASSERT_TRUE(waitFor([&] { return live->input()->ring().written() > 2 * 32768 + 4800; }, 10000));
    runEvents(300);
    ASSERT_EQ(a.source, "live");
    ASSERT_NEAR(a.df, kRate / 32768, 1e-9);

    const std::vector<int> peaks = peaksBelow(a, static_cast<int>(100 / a.df));
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0] * a.df, 40, a.df);
    EXPECT_NEAR(peaks[1] * a.df, 45, a.df);
    // ChB is half of ChA: the transfer function reads half at both tones.
    for (int k : peaks) EXPECT_NEAR(a.crsre(k) / a.pwrsp(k, 0), 0.5, 0.01) << k;

    QTemporaryDir scratch;
    const QString wanted = qEnvironmentVariable("TAVO_LONG_SCREENSHOT");
    const QString path = wanted.isEmpty() ? scratch.filePath("long.png") : wanted;
    ASSERT_TRUE(ui::saveScreenshot(window, path));
    EXPECT_FALSE(QImage(path).isNull());
    live->releaseDevices();
    window.close();
}

} // namespace
} // namespace tavo::test
