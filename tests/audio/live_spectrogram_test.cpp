// The spectrogram following the live source: a slow sweep fed through the private server's
// pipe source climbs through the columns at its own rate. With TAVO_SPECTROGRAM_SCREENSHOT
// naming a file (scripts/spectrogram_screenshot.sh, on a virtual display) the spectrogram
// window is kept there as a picture.
#include "audio_fixture.h"

#include "ui/main_window.h"
#include "ui/spectrogram_window.h"

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace tavo::test {
namespace {

constexpr double kRate = 48000;
// ChA sweeps from 500 Hz up by 500 Hz a second for 8 s, then again; ChB is a steady tone.
constexpr double kStart = 500, kClimb = 500, kPeriod = 8;

double sweepPhase(double t) {
    const double u = std::fmod(t, kPeriod);
    return 2 * M_PI * (kStart * u + kClimb * u * u / 2);
}

TEST(LiveSpectrogram, ASweepClimbsThroughTheColumnsAtItsRate) {
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::MainWindow window;
    window.setLanguage(ui::Language::English);
    window.show();
    ui::FrmMain& frm = window.form();
    Analyzer& a = frm.analyzer();
    FifoWriter writer(server()->inFifo());
    writer.play([](std::int64_t n) {
        const double t = static_cast<double>(n) / kRate;
        return std::pair{0.5 * std::sin(sweepPhase(t)), 0.1 * std::sin(2 * M_PI * 1000 * t)};
    });
    frm.act([&] {
        a.setframelength(4096);
        a.cmdwin_click(1);
        a.cmdspec_click(0);
    });
    window.showSpectrogram();
    ui::SpectrogramWindow& spectrogram = window.spectrogram();
    spectrogram.resize(1000, 450);
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    ASSERT_NE(live, nullptr);
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    ASSERT_TRUE(live->startInput(choice));
    const SpectrogramRing& ring = spectrogram.ring();
    ASSERT_TRUE(waitFor([&] { return ring.size() >= 150; }, 15000)) << ring.size();
    ASSERT_EQ(a.source, "live");

    // Consecutive columns whose frames lie in one sweep: the loudest line moves up by the
    // sweep's climb over the time between them, within two lines (df = 11.7 Hz; a frame
    // sweeps 43 Hz).
    const double df = spectrogram.df();
    ASSERT_NEAR(df, kRate / 4096, 1e-9);
    int compared = 0;
    for (int c = 1; c < ring.size(); ++c) {
        const double dt = ring.time(c) - ring.time(c - 1);
        if (dt <= 0) continue;
        auto loudest = [&](int i) {
            const double* v = ring.column(i);
            return (std::max_element(v + 1, v + ring.lines()) - v) * df;
        };
        const double f0 = loudest(c - 1), f1 = loudest(c);
        // A restart of the sweep between the two frames or inside either: skip.
        if (f1 < f0 || f0 < kStart + 100 || f1 > kStart + kClimb * kPeriod - 100) continue;
        EXPECT_NEAR(f1 - f0, kClimb * dt, 2 * df) << "columns " << c - 1 << ", " << c;
        ++compared;
    }
    EXPECT_GT(compared, 100);

    QTemporaryDir scratch;
    const QString wanted = qEnvironmentVariable("TAVO_SPECTROGRAM_SCREENSHOT");
    const QString path = wanted.isEmpty() ? scratch.filePath("spectrogram.png") : wanted;
    // A picture for the README shows a whole sweep and more.
    if (!wanted.isEmpty()) waitFor([&] { return ring.size() >= 1000; }, 20000);
    runEvents(200);
    ASSERT_TRUE(spectrogram.grab().save(path));
    EXPECT_FALSE(QImage(path).isNull());
    live->releaseDevices();
    window.close();
}

} // namespace
} // namespace tavo::test
