// View ▸ Measurements: the panel shows the readings of the current frame as the engine reads
// them, says where nothing can be measured, and follows new frames.
#include "instrument/analyzer.h"
#include "measure/calibration.h"
#include "measure/readings_text.h"
#include "support/calibrator_tone.h"
#include "ui/calibration_dialog.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/measurements_panel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QThread>

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// Runs the event loop for ms milliseconds.
void runEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

QAction* measurementsItem(MainWindow& window) {
    for (QAction* a : window.viewMenu()->actions())
        if (a->objectName() == QStringLiteral("mnuMeasurements")) return a;
    return nullptr;
}

TEST(MeasurementsPanel, ShowsTheCurrentFramesReadingsAndFollowsNewFrames) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    window.show();
    Analyzer& a = window.form().analyzer();
    QAction* item = measurementsItem(window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Measurements"));
    std::vector<bool> chosen;
    QObject::connect(&window, &MainWindow::measurementsShown,
                     [&chosen](bool shown) { chosen.push_back(shown); });
    item->trigger();
    MeasurementsPanel& panel = window.measurements();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Measurements"));
    EXPECT_EQ(chosen, std::vector<bool>{true});

    // Generator A at 20 Hz, 1 V; generator B off.
    window.form().act([&a] {
        a.genfreq[0] = 20;
        a.genomega[0] = kTwoPi * 20;
        a.cmdwin_click(1);
        a.cmdgs_click(0);
    });
    // One frame, then paused, so the generators' timer adds none while the panel is read.
    window.form().act([&a] {
        a.timsmp_timer();
        a.cmdpause_click();
    });
    // The panel looks for a new frame ten times a second.
    runEvents(250);
    const std::vector<ReadingText> expected = channelTexts(panel.readings().channel[0]);
    const QStringList shown = panel.shownTexts(0);
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // One sine is no two-tone signal: no intermodulation.
        if (expected[i].key.rfind("imd", 0) == 0) {
            EXPECT_FALSE(expected[i].number) << expected[i].key;
            EXPECT_EQ(shown[static_cast<int>(i)], QStringLiteral("not measurable"));
            continue;
        }
        ASSERT_TRUE(expected[i].number) << expected[i].key;
        EXPECT_EQ(shown[static_cast<int>(i)],
                  QString::fromStdString(*expected[i].number + " " + expected[i].unit).trimmed())
            << expected[i].key;
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("20.0000 Hz")));
    // Each name says what it means.
    bool thdExplained = false;
    for (const QLabel* l : panel.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("THD"))
            thdExplained =
                l->toolTip() ==
                QStringLiteral("RMS of the harmonics in the measurement band (the 2nd up to the "
                               "100th, aliased ones included) over the fundamental's RMS "
                               "(IEC 60268-3)");
    EXPECT_TRUE(thdExplained);
    EXPECT_TRUE(shown.contains(QStringLiteral("0.707107 V"))); // 1 V peak: its RMS
    // Nothing on ChB: its levels read 0, the rest cannot be measured and says so.
    const QStringList silent = panel.shownTexts(1);
    EXPECT_EQ(silent.front(), QStringLiteral("0 V"));
    EXPECT_TRUE(silent.contains(QStringLiteral("not measurable")));
    // The reason is the value's tooltip, in the window's language.
    bool reasonGiven = false;
    for (const QLabel* l : panel.findChildren<QLabel*>())
        reasonGiven = reasonGiven || (l->text() == QStringLiteral("not measurable") &&
                                      l->toolTip() == QStringLiteral("no signal but DC"));
    EXPECT_TRUE(reasonGiven);

    // A new frame at another frequency reaches the panel.
    window.form().act([&a] {
        a.genfreq[0] = 30;
        a.genomega[0] = kTwoPi * 30;
        a.cmdstart_click();
        a.timsmp_timer();
        a.cmdpause_click();
    });
    runEvents(250);
    EXPECT_TRUE(panel.shownTexts(0).contains(QStringLiteral("30.0000 Hz")));

    // With TAVO_MEASUREMENTS_SCREENSHOT naming a file (scripts/measurements_screenshot.sh) the
    // window is kept there as a picture, reading a 997 Hz sine with 1 % second and 0.5 % third
    // harmonic and a little noise on ChA and the same 30° later at half the level on ChB.
    const QString picture = qEnvironmentVariable("TAVO_MEASUREMENTS_SCREENSHOT");
    if (!picture.isEmpty()) {
        window.form().act([&a] {
            a.cmdgs_click(0); // the generator off, the analyzer still paused
            a.setframelength(4096);
            a.rectime = 4096 / 48000.0;
            a.settiming();
            a.cmdspec_click(0);
            a.cmdsecond_click();
            a.cmdxfer_click();
            std::srand(1);
            for (int i = 0; i < a.npoint; ++i) {
                const double w = 2 * M_PI * 997 * i / 48000.0;
                const double noise = (std::rand() / double(RAND_MAX) - 0.5) * 2e-4;
                a.wave(i, 0) = std::sin(w) + 0.01 * std::sin(2 * w + 0.3) +
                               0.005 * std::sin(3 * w + 0.6) + noise;
                a.wave(i, 1) = 0.5 * std::sin(w - M_PI / 6) + noise;
            }
            a.analyseframe();
            a.drawscreens();
        });
        panel.refresh();
        runEvents(100);
        ASSERT_TRUE(window.grab().save(picture));
    }

    item->trigger();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
}

TEST(MeasurementsPanel, CalibrationFromA94DecibelCalibratorReadsInPascalsAndDecibelsSpl) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    window.measurements().show();
    // A calibrator's 94 dB SPL at 1 kHz through a 50 mV/Pa microphone on ChA.
    const double volts = 0.050 * pascalOfLevel(94);
    window.form().act([&a, volts] {
        a.cmdpause_click();
        test::analyseCalibratorTone(a, volts);
    });
    MeasurementsPanel& panel = window.measurements();
    panel.refresh();
    CalibrationDialog dialog(window, panel.calibrations(), [&panel](int ch) {
        return panel.readings().channel[static_cast<std::size_t>(ch)].level;
    });
    dialog.chooseUnit(CalibratedUnit::Pascal);
    dialog.setReference(94);
    ASSERT_TRUE(dialog.calibrateFromReference()) << dialog.status().toStdString();
    EXPECT_NEAR(dialog.sensitivityMillivolts(), 50.0, 0.05);
    EXPECT_EQ(dialog.status(), QStringLiteral("Calibrated from the reference"));
    // ChB reads nothing: it cannot be calibrated and the dialog says why.
    dialog.chooseChannel(1);
    dialog.chooseUnit(CalibratedUnit::Pascal);
    EXPECT_FALSE(dialog.calibrateFromReference());
    EXPECT_EQ(dialog.status(),
              QStringLiteral("The channel reads no fundamental to calibrate from"));

    panel.setCalibrations(dialog.calibrations());
    panel.refresh();
    const QStringList calibrated = panel.shownCalibrated(0);
    EXPECT_TRUE(calibrated.contains(QStringLiteral("94.00 dB SPL")))
        << calibrated.join(" | ").toStdString();
    EXPECT_TRUE(calibrated.contains(QStringLiteral("1.00237 Pa")))
        << calibrated.join(" | ").toStdString();
}

} // namespace
} // namespace tavo::ui
