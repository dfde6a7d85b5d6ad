// The window driven through its real widgets: every click reaches the engine and the panel
// model comes back into the widgets.
#include "ui_fixture.h"

#include "ui/frmhelp.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <ostream>

#include <algorithm>

namespace tavo::ui::test {
namespace {

QColor colourOf(QWidget* w, QPalette::ColorRole role) {
    return w->palette().color(role);
}

// A click on a button and a widget that must then show a text or colour.
struct ClickCase {
    // objectName of the button that is clicked.
    const char* button;
    const char* widget;
    const char* text;         // nullptr: check the colour instead
    QPalette::ColorRole role; // for the colour
    // Expected colour, compared only when text is nullptr.
    Rgb colour;
};
// gtest prints a failing parameter with this, in place of its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.button << " -> " << c.widget;
}

// One row per click and the widget it must change; cmdpause appears twice to check both lamps.
const ClickCase kClicks[] = {
    {"cmdgs(0)", "ledgs(0)", nullptr, QPalette::Window, colours::lampPower},
    {"cmdgs(1)", "txtgf(1)", nullptr, QPalette::WindowText, colours::green},
    {"cmdgsh(0)", "lblgsh(0)", "step", {}, {}},
    {"cmdgfup(0)", "txtgf(0)", "2Hz", {}, {}},
    {"cmdgfdown(1)", "txtgf(1)", "0.9Hz", {}, {}},
    {"cmdgvup(1)", "txtgv(1)", "2V", {}, {}},
    {"cmdgvdown(0)", "txtgv(0)", "0.9V", {}, {}},
    {"cmdpause", "ledpause", nullptr, QPalette::Window, colours::lampOn},
    {"cmdpause", "ledstart", nullptr, QPalette::Window, colours::lampOff},
    {"cmdPup", "lblmethod", "N=512 Fast", {}, {}},
    {"cmdmethod(1)", "lblmethod", "N=256 Normal", {}, {}},
};

class ClickTest : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ButtonRunsItsHandlerAndTheWidgetsFollow) {
    const ClickCase& c = GetParam();
    auto* b = find<QPushButton>(c.button);
    QWidget* w = find(c.widget);
    ASSERT_TRUE(b && w);
    b->click();
    // With text set, the widget must be a QLabel; otherwise the colour of the given palette role
    // is compared.
    if (c.text)
        EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), QString::fromUtf8(c.text));
    else
        EXPECT_EQ(colourOf(w, c.role), rgb(c.colour));
}

// gtest names may hold only letters, digits and underscores, so parentheses become 'x': "cmdgs(0)"
// and "ledgs(0)" give "cmdgsx0x_ledgsx0x".
INSTANTIATE_TEST_SUITE_P(MainWindow, ClickTest, ::testing::ValuesIn(kClicks), [](const auto& info) {
    std::string n = std::string(info.param.button) + "_" + info.param.widget;
    for (char& ch : n)
        if (ch == '(' || ch == ')') ch = 'x';
    return n;
});

TEST_F(WindowTest, StartResumesAfterPause) {
    find<QPushButton>("cmdpause")->click();
    find<QPushButton>("cmdstart")->click();
    EXPECT_EQ(colourOf(find("ledstart"), QPalette::Window), rgb(colours::lampOn));
    EXPECT_EQ(colourOf(find("ledpause"), QPalette::Window), rgb(colours::lampOff));
    EXPECT_FALSE(a.paused);
}

TEST_F(WindowTest, LogButtonsRefuseWithABeepOnATimeScreen) {
    // Beeps are counted from the current total, so only these two clicks are counted.
    const int before = frm.host().beeps();
    find<QPushButton>("cmdylog")->click();
    find<QPushButton>("cmdxlog")->click();
    EXPECT_EQ(frm.host().beeps(), before + 2);
    // A refused log button still shows its toggle colour, and the octave button stays hidden.
    EXPECT_EQ(colourOf(find("cmdylog"), QPalette::Button), rgb(colours::toggleOn));
    EXPECT_TRUE(find("cmdoct")->isHidden());
}

TEST_F(WindowTest, RightClickRunsNoAction) {
    QWidget* power = find("cmdgs(0)");
    ASSERT_NE(power, nullptr);
    // A right click leaves generator A off and its lamp unlit; only the left click turns it on.
    mouseClick(power, Qt::RightButton);
    EXPECT_EQ(a.genpower[0], "OFF");
    EXPECT_EQ(colourOf(find("ledgs(0)"), QPalette::Window), rgb(colours::lampOff));
    mouseClick(power, Qt::LeftButton);
    EXPECT_EQ(a.genpower[0], "ON");
}

TEST_F(WindowTest, HelpShowsWhileTheRightButtonIsHeld) {
    QWidget* power = find("cmdgs(1)");
    ASSERT_NE(power, nullptr);
    const QPointF at(power->width() / 2.0, power->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, power->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // The right-button press opens help for the control; it is hidden again on release.
    QApplication::sendEvent(power, &press);
    ASSERT_NE(frm.host().help(), nullptr);
    EXPECT_TRUE(frm.host().help()->isVisible());
    EXPECT_TRUE(frm.host().help()->lblhelp()->text().contains(QString::fromUtf8("（発振器）B")));
    QMouseEvent release(QEvent::MouseButtonRelease, at, power->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(power, &release);
    EXPECT_FALSE(frm.host().help()->isVisible());
    // Holding the right button for help does not switch generator B on.
    EXPECT_EQ(a.genpower[1], "OFF");
}

TEST_F(WindowTest, VoltageBarMovedPastItsEndSnapsBackWithOneBeep) {
    // Below a unit of 1 the bar may reach its last range, 19.
    a.unitval = 0.5;
    auto* range = find<QScrollBar>("vsvrange(0)");
    ASSERT_NE(range, nullptr);
    const int before = frm.host().beeps();
    // 20 is one past the last allowed range; the bar snaps back to 19 with exactly one beep, and
    // the panel model gets 19 as well.
    range->setValue(20);
    EXPECT_EQ(frm.host().beeps(), before + 1);
    EXPECT_EQ(range->value(), 19);
    EXPECT_EQ(a.panel.vsvrange[0].value(), 19);
    EXPECT_TRUE(find<QLabel>("lblrange")->text().startsWith("ChA:2000V  ChB:1V"));
}

TEST_F(WindowTest, TimeBarSetsTheSamplingReadout) {
    auto* range = find<QScrollBar>("vstrange");
    ASSERT_NE(range, nullptr);
    // Range 0 gives a record time of 0.01, and the readout must equal the panel's caption and end
    // in Hz.
    range->setValue(0);
    EXPECT_EQ(a.rectime, 0.01);
    EXPECT_EQ(find<QLabel>("lblrange")->text(), QString::fromStdString(a.panel.lblrange.caption));
    EXPECT_TRUE(find<QLabel>("lblrange")->text().endsWith("Hz"));
}

TEST_F(WindowTest, TimersFollowThePanel) {
    auto* timer = frm.findChild<QTimer*>("timsmp");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // After one tick the timer's interval matches the panel's, which is 100 ms.
    tick("timsmp");
    EXPECT_EQ(timer->interval(), a.panel.timsmp.intervalMs);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(frm.findChild<QTimer*>("timred")->isActive());
}

// Cyan pixels per column of the plotting area; -1 where the column has none.
std::vector<int> traceRows(const QImage& image) {
    // Each column is scanned from the top and keeps the first row that is pure cyan; columns with
    // no cyan stay -1.
    std::vector<int> rows(static_cast<std::size_t>(image.width()), -1);
    const QRgb cyan = qRgb(0, 255, 255);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == cyan) {
                rows[static_cast<std::size_t>(x)] = y;
                break;
            }
    return rows;
}

TEST_F(WindowTest, GeneratorTraceAppearsOnTheLowerScreen) {
    // Generator A is switched on and the sample timer ticks three times before the lower screen is
    // read.
    find<QPushButton>("cmdgs(0)")->click();
    for (int i = 0; i < 3; ++i) tick("timsmp");
    const QImage& image = frm.surface(0).image();
    const std::vector<int> rows = traceRows(image);
    const auto drawn = std::count_if(rows.begin(), rows.end(), [](int r) { return r >= 0; });
    // One period of 1 Hz over the 1 s frame: the trace climbs and falls across the area.
    int high = image.height(), low = -1;
    for (int r : rows)
        if (r >= 0) {
            high = std::min(high, r);
            low = std::max(low, r);
        }
    EXPECT_GT(drawn, image.width() / 2);
    // The trace must spread over more than a third of the image height, and more than half the
    // columns must hold cyan.
    EXPECT_GT(low - high, image.height() / 3);
    // A sine, not noise: neighbouring columns stay close.
    for (std::size_t x = 1; x < rows.size(); ++x) {
        if (rows[x] >= 0 && rows[x - 1] >= 0) {
            // Neighbouring drawn columns may differ by fewer than 12 rows; noise would jump
            // further.
            EXPECT_LT(std::abs(rows[x] - rows[x - 1]), 12);
        }
    }
}

TEST_F(WindowTest, SpectrumButtonMakesOneScreen) {
    // A spectrum on channel A hides the upper screen's back; the lower one then starts at
    // scaled(480) and is scaled(4080) high.
    find<QPushButton>("cmdspec(0)")->click();
    EXPECT_EQ(find<QLabel>("lblmode(0)")->text(), "PWR SP ChA");
    EXPECT_EQ(find<QLabel>("lblm(0)")->text(), "MAG");
    EXPECT_TRUE(find("picback(1)")->isHidden());
    // The lower screen stretches over both areas.
    EXPECT_EQ(find("picback(0)")->geometry().top(), scaled(480));
    EXPECT_EQ(find("picback(0)")->height(), scaled(4080));
}

} // namespace
} // namespace tavo::ui::test

namespace tavo::ui::test {
namespace {

TEST_F(WindowTest, DisabledControlsShowNoHelp) {
    QWidget* select = find("cmdfileselect");
    ASSERT_NE(select, nullptr);
    // The FILE controls start disabled, so the press below goes to a control that cannot be used.
    ASSERT_FALSE(select->isEnabled()); // inside the FILE frame, disabled at start
    const QPointF at(select->width() / 2.0, select->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, select->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(select, &press);
    // Either no help window exists yet or it stays hidden.
    EXPECT_TRUE(frm.host().help() == nullptr || !frm.host().help()->isVisible());
}

} // namespace
} // namespace tavo::ui::test
