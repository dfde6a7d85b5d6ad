// The main window measuring a filter live, rendered to PNG. With TAVO_LIVE_SCREENSHOT naming
// a file (scripts/live_screenshot.sh, on a virtual display) the picture is kept there;
// otherwise it goes to a scratch file.
#include "audio_fixture.h"

#include "ui/main_window.h"
#include "ui/screenshot.h"

#include <QImage>
#include <QTemporaryDir>

namespace tavo::test {
namespace {

TEST(LiveScreenshot, TransferFunctionAndCrossCorrelationOfAFilterRenderToPng) {
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::MainWindow window;
    window.show();
    ui::FrmMain& frm = window.form();
    Analyzer& a = frm.analyzer();
    FifoWriter writer(server()->inFifo());
    writer.play(filteredNoise());
    frm.act([&] {
        a.cmdPup_click(); // N = 512
        a.cmdwin_click(1);
        a.cmdavgmode_click(1);
        a.panel.hsavg.setValue(32);
        a.cmdavgon_click();
        a.cmdxfer_click();
        a.cmdsecond_click();
        a.cmdcorr_click(2);
    });
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    ASSERT_TRUE(live->startInput(choice));
    ASSERT_TRUE(waitFor([&] { return a.avgcount == 32 && a.paused; }, 10000));
    runEvents(200);

    QTemporaryDir scratch;
    const QString wanted = qEnvironmentVariable("TAVO_LIVE_SCREENSHOT");
    const QString path = wanted.isEmpty() ? scratch.filePath("live.png") : wanted;
    ASSERT_TRUE(ui::saveScreenshot(window, path));
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatio());
    window.close();
}

} // namespace
} // namespace tavo::test
