// Measurements made as a user makes them: generators switched on, modes chosen and the search
// cursor moved through the real widgets, with the readouts read off the window. With
// TAVO_SCREENSHOT_DIR set, each measurement also leaves a picture of the window there.
#include "ui_fixture.h"

#include "ui/screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <cstdlib>
#include <string>

namespace tavo::ui::test {
namespace {

class Measurement : public WindowTest {
  protected:
    void click(const char* name) {
        auto* b = find<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick("timsmp");
    }
    QString readout(int s) {
        const std::string name = "lblsearch(" + std::to_string(s) + ")";
        return find<QLabel>(name.c_str())->text();
    }
    // The number after "Y=" in a readout.
    double value(const QString& text) {
        const int at = text.indexOf("Y=");
        EXPECT_GE(at, 0) << text.toStdString();
        const std::string rest = text.mid(at + 2).toStdString();
        return std::strtod(rest.c_str(), nullptr);
    }
    void cursorTo(int point) { find<QScrollBar>("hssearch")->setValue(point); }
    void keepPicture(const char* name) {
        const QString dir = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) saveScreenshot(frm, dir + "/" + name + ".png");
    }
};

TEST_F(Measurement, IdenticalChannelsGiveAUnitTransferFunction) {
    click("cmdgs(0)");
    click("cmdgs(1)");
    ticks(3);
    click("cmdxfer");
    click("cmdseaon");
    cursorTo(1); // line 1: the generators' 1 Hz over a 1 s frame
    EXPECT_TRUE(readout(0).startsWith("X=1.00 Hz            Y=")) << readout(0).toStdString();
    EXPECT_TRUE(readout(0).endsWith("dB"));
    EXPECT_NEAR(value(readout(0)), 0, 1e-9);
    click("cmdspect(1)"); // PHASE
    EXPECT_NEAR(value(readout(0)), 0, 1e-9);
    EXPECT_TRUE(readout(0).endsWith("deg")) << readout(0).toStdString();

    click("cmdsecond");
    click("cmdcoh(2)");
    EXPECT_FALSE(find("picback(1)")->isHidden());
    EXPECT_EQ(readout(1), "X=1.00 Hz            Y=1.00 ");
    keepPicture("xfer_coh");

    click("cmdnyq");
    EXPECT_EQ(readout(0), "1.00 Hz  REAL:1.00E+00  IMAG:0.00E+00");
    keepPicture("nyquist");
}

TEST_F(Measurement, DifferentChannelsShowCrossSpectrumAndCorrelation) {
    click("cmdgs(0)");
    click("cmdgs(1)");
    for (int i = 0; i < 4; ++i) click("cmdgfup(1)"); // ChB at 5 Hz
    ticks(2);
    click("cmdcrsp(2)");
    click("cmdseaon");
    cursorTo(1);
    // Nothing in common between 1 Hz and 5 Hz: the cross power is far below the full scale.
    EXPECT_LT(value(readout(0)), -100) << readout(0).toStdString();
    click("cmdsecond");
    click("cmdcorr(2)");
    EXPECT_TRUE(readout(1).startsWith("X=-0.50 sec")) << readout(1).toStdString();
    keepPicture("crsp_corr");
}

TEST_F(Measurement, TriggerHoldsTheWaveformStill) {
    click("cmdgs(0)");
    find<QScrollBar>("hstrig")->setValue(100);
    click("cmdtrion");
    click("cmdtriline");
    EXPECT_EQ(find<QLabel>("lbltrig(1)")->text(), "X=-100point");
    for (int frame = 0; frame < 4; ++frame) {
        ticks(1);
        EXPECT_LT(a.wave(99, 0), 0) << frame;
        EXPECT_GE(a.wave(100, 0), 0) << frame;
    }
    EXPECT_TRUE(a.panel.linetx[0].visible);
    keepPicture("trigger");
}

TEST_F(Measurement, SearchCursorReadsBothScreens) {
    click("cmdgs(0)");
    click("cmdgs(1)");
    ticks(2);
    click("cmdseaon");
    cursorTo(128);
    EXPECT_TRUE(readout(0).startsWith("X=0.50 sec            Y=")) << readout(0).toStdString();
    EXPECT_TRUE(readout(1).startsWith("X=0.50 sec            Y=")) << readout(1).toStdString();
    EXPECT_TRUE(readout(0).endsWith("V"));
    EXPECT_FALSE(find("lblsearch(0)")->isHidden());
    EXPECT_FALSE(find("lblsearch(1)")->isHidden());
    keepPicture("search");
}

} // namespace
} // namespace tavo::ui::test
