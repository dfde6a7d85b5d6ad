// The main window rendered to PNG. scripts/screenshot.sh runs this test on a virtual display
// with TAVO_SCREENSHOT naming the file to keep; otherwise the picture goes to a scratch file.
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

TEST(Screenshot, MainWindowRendersToPng) {
    // The program's window: the menu bar over the front panel.
    MainWindow window;
    FrmMain& frm = window.form();
    window.show();
    frm.findChild<QPushButton*>("cmdgs(0)")->click();
    frm.findChild<QPushButton*>("cmdgs(1)")->click();
    frm.findChild<QPushButton*>("cmdgsh(1)")->click();
    for (int i = 0; i < 4; ++i) frm.findChild<QPushButton*>("cmdgfup(1)")->click();
    // The upper screen shows ChB's power spectrum over ChA's waveform.
    frm.findChild<QPushButton*>("cmdsecond")->click();
    frm.findChild<QPushButton*>("cmdspec(1)")->click();
    // Let a few frames run, as a user would see the window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 50);

    QTemporaryDir scratch;
    const QString wanted = qEnvironmentVariable("TAVO_SCREENSHOT");
    const QString path = wanted.isEmpty() ? scratch.filePath("tavo.png") : wanted;
    ASSERT_TRUE(saveScreenshot(window, path));

    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatio());
    // The screen block is blue, the panel light grey.
    const double r = frm.devicePixelRatio();
    const QPoint screen = frm.mapTo(&window, QPoint(5, frm.height() / 3));
    EXPECT_EQ(shot.pixel(static_cast<int>(screen.x() * r), static_cast<int>(screen.y() * r)),
              qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(static_cast<int>((window.width() - 2) * r),
                         static_cast<int>((window.height() - 2) * r)),
              qRgb(224, 224, 224));
}

} // namespace
} // namespace tavo::ui
