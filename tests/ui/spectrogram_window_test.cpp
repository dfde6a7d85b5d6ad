// View ▸ Spectrogram: the window follows the analyzer's frames, draws a whole recording at its
// width, reads under the cursor and exports PNG and CSV.
#include "files/sound_fixtures.h"
#include "instrument/analyzer.h"
#include "measure/colour_map.h"
#include "support/keep_cwd.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/spectrogram_canvas.h"
#include "ui/spectrogram_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tavo::ui {
namespace {

QAction* spectrogramItem(MainWindow& window) {
    for (QAction* a : window.viewMenu()->actions())
        if (a->objectName() == QStringLiteral("mnuSpectrogram")) return a;
    return nullptr;
}

QColor mapColour(double level, double bottom, double top) {
    const Rgb c = colourMap()[static_cast<std::size_t>(colourIndex(level, bottom, top))];
    return {c.r, c.g, c.b};
}

void moveMouse(QWidget& w, QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

TEST(SpectrogramWindow, FollowsTheGeneratorsFrameByFrameAndReadsUnderTheCursor) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    QAction* item = spectrogramItem(window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Spectrogram"));
    item->trigger();
    SpectrogramWindow& s = window.spectrogram();
    ASSERT_TRUE(s.isVisible());
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Spectrogram"));
    EXPECT_EQ(s.findChild<QPushButton*>(QStringLiteral("spectrogramWhole"))->text(),
              QStringLiteral("Whole file"));

    // Generator A at 20 Hz: line 20 of N = 256 at 256 Hz.
    window.form().act([&a] {
        a.genfreq[0] = 20;
        a.genomega[0] = kTwoPi * 20;
        a.cmdgs_click(0);
    });
    const std::size_t before = s.ring().size();
    for (int tick = 0; tick < 12; ++tick) window.form().act([&a] { a.timsmp_timer(); });
    const SpectrogramRing& ring = s.ring();
    ASSERT_EQ(static_cast<std::size_t>(ring.size()), before + 12);
    const double* newest = ring.column(ring.size() - 1);
    for (int k = 0; k <= a.nline; ++k) ASSERT_EQ(newest[k], a.pwrsp(k, 0)) << k;

    // Paused, nothing is added.
    window.form().act([&a] { a.cmdpause_click(); });
    window.form().act([&a] { a.timsmp_timer(); });
    EXPECT_EQ(ring.size(), static_cast<int>(before) + 12);

    // The newest column at the right edge, the tone's row in the colour of its level.
    SpectrogramCanvas& canvas = s.canvas();
    const QRect area = canvas.pictureRect();
    const int row = canvas.picture().rows().rowOf(20);
    const QPoint at(area.right(), area.top() + row);
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(at), mapColour(10 * std::log10(newest[20]), -100, 0));
    moveMouse(canvas, at);
    EXPECT_TRUE(canvas.readout().contains(QStringLiteral("20 Hz")))
        << canvas.readout().toStdString();
    EXPECT_TRUE(canvas.readout().contains(QStringLiteral("dBV"))) << canvas.readout().toStdString();
}

// At a frame length whose 2048 columns would not fit into the feed's bytes the window says
// how many it keeps; at the short lengths nothing more is shown.
TEST(SpectrogramWindow, SaysHowManyColumnsALongFrameKeeps) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    spectrogramItem(window)->trigger();
    SpectrogramWindow& s = window.spectrogram();
    auto* kept = s.findChild<QLabel*>(QStringLiteral("spectrogramKept"));
    ASSERT_NE(kept, nullptr);
    const struct {
        int n;
        bool said;
    } cases[] = {{256, false}, {8192, false}, {16384, true}, {65536, true}, {1024, false}};
    for (const auto& c : cases) {
        window.form().act([&a, n = c.n] { a.setframelength(n); });
        window.form().act([&a] { a.timsmp_timer(); });
        const SpectrogramRing& ring = s.ring();
        ASSERT_EQ(ring.lines(), a.nline + 1) << c.n;
        EXPECT_EQ(kept->isVisible(), c.said) << c.n;
        EXPECT_LE(ring.bytes(), SpectrogramFeed::kBytes) << c.n;
        if (c.said) {
            EXPECT_EQ(kept->text(), QStringLiteral("Keeps the newest %1 columns (%2 MB)")
                                        .arg(ring.capacity())
                                        .arg(std::lround(ring.bytes() / 1e6)))
                << c.n;
        }
    }
}

// 1500 Hz for 2.5 s, then 6000 Hz, 0.5 V, 48 kHz: lines 32 and 128 of N = 1024.
std::string writeTwoTones(const QString& path) {
    std::vector<int> samples;
    for (int i = 0; i < 48000 * 5; ++i) {
        const double f = i < 48000 * 5 / 2 ? 1500 : 6000;
        samples.push_back(static_cast<int>(
            std::lround(0.5 * std::sin(2 * std::numbers::pi * f * i / 48000) * 32768) * 65536));
    }
    return test::writeSound(path.toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                            samples);
}

TEST(SpectrogramWindow, AWholeRecordingAtTheWindowsWidthExportedAsPngAndCsv) {
    test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    a.wholerec = true;
    writeTwoTones(dir.filePath("tones.wav"));
    window.openFiles({dir.filePath("tones.wav")});
    window.form().act([&a] { a.setframelength(1024); });
    ASSERT_EQ(a.source, "file");
    window.showSpectrogram();
    SpectrogramWindow& s = window.spectrogram();
    ASSERT_TRUE(s.drawWholeFile());
    ASSERT_TRUE(s.showingWholeFile());
    const SpectrogramRing& ring = s.ring();
    const int width = s.canvas().pictureSize().width();
    ASSERT_EQ(ring.size(), width);
    // Every column lies in one tone or straddles the change; those wholly in one read its
    // line at its level (RECT, a whole number of periods per frame: exact to the sample coding).
    const double level = 20 * std::log10(0.5);
    for (int c = 0; c < ring.size(); ++c) {
        const double start = ring.time(c);
        const double end = c + 1 < ring.size() ? ring.time(c + 1) + 1024 / 48000.0 : 5;
        if (start < 2.5 && end > 2.5) continue;
        const int line = start < 2.5 ? 32 : 128;
        const double* column = ring.column(c);
        ASSERT_NEAR(levelOf(SpectrogramSignal::ChA, column[line]), level, 0.01) << "column " << c;
        ASSERT_EQ(std::max_element(column, column + ring.lines()) - column, line) << c;
    }

    // PNG at a chosen size: the picture at the right of its area, the first tone's row in the
    // colour of its level, well away from it the lowest colour.
    const QString png = dir.filePath("spectrogram.png");
    const QSize size(1000, 360);
    ASSERT_TRUE(s.exportPng(png, size));
    const QImage image(png);
    ASSERT_EQ(image.size(), size);
    const QRect area = SpectrogramCanvas::pictureRect(size);
    const FrequencyRows rows(area.height(), 46.875, a.nline, false);
    const int x = area.left() + area.width() - ring.size() + 2; // the third column: 1500 Hz
    EXPECT_EQ(image.pixelColor(x, area.top() + rows.rowOf(1500)), mapColour(level, -100, 0));
    EXPECT_EQ(image.pixelColor(x, area.top() + rows.rowOf(15000)), mapColour(-200, -100, 0));

    // CSV: the headings, then every column's time and levels as the window holds them.
    const QString csv = dir.filePath("spectrogram.csv");
    ASSERT_TRUE(s.exportCsv(csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), ring.size() + 2);
    EXPECT_EQ(lines[0], QStringLiteral("TAVO spectrogram,ChA,dBV"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("time (s) \\ frequency (Hz),0,46.875,93.75,")));
    for (int c = 0; c < ring.size(); c += 37) {
        const QStringList fields = lines[c + 2].split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), ring.lines() + 1);
        EXPECT_NEAR(fields[0].toDouble(), ring.time(c), 1e-9);
        for (int k : {0, 32, 128, a.nline}) {
            const double held = levelOf(SpectrogramSignal::ChA, ring.column(c)[k]);
            const double read = fields[k + 1].toDouble();
            if (std::isinf(held))
                EXPECT_EQ(read, held); // a line with no power at all
            else
                EXPECT_NEAR(read, held, 1e-12 * std::abs(held) + 1e-12);
        }
    }

    // Back to following frames: the feed's columns are shown again.
    s.followFrames();
    EXPECT_FALSE(s.showingWholeFile());
}

} // namespace
} // namespace tavo::ui
