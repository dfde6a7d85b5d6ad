// Every control of the main window under its name, at its scaled place, with its caption and
// start state.
#include "ui_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <ostream>

#include <optional>

namespace tavo::ui::test {
namespace {

// One row of the layout table: the control's object name, its rectangle, the caption it must show
// and whether it starts shown and enabled. Both flags default to true, so most rows give only
// three fields; cmdoct sets visible to false, and the FILE frame rows keep it true but set enabled
// to false.
struct Place {
    const char* name;
    Rect place;          // relative to the containing control, layout units
    // An empty string differs from nullptr here: it demands an empty caption, while nullptr leaves
    // the caption unchecked.
    const char* caption; // nullptr: no caption to check
    bool visible = true;
    bool enabled = true;
};
// Lets gtest name a failing parameter by its control instead of printing the struct's bytes.
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.name;
}

// Buttons give their text, group boxes their title and labels their text, tried in that order; any
// other widget, such as a scroll bar or a lamp, yields an empty string, so a non-null caption only
// makes sense for these three kinds.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

// Rectangles are relative to each control's own parent, which is why rows in different frames
// repeat the same numbers, e.g. cmdspec(0) and cmdspec(1) both at 120, 240, and the three range
// bars all at 240, 240.
const Place kPlaces[] = {
    {"picframe", {0, 0, 6012, 4812}, nullptr},
    {"frasearch", {6120, 0, 1512, 1092}, "SEARCH"},
    {"cmdylog", {7740, 120, 672, 216}, "YLOG"},
    {"cmdgainup", {7740, 340, 252, 252}, "▲"},
    {"cmdgaindown", {8004, 340, 252, 252}, "▼"},
    {"cmdxlog", {7740, 680, 672, 216}, "XLOG"},
    {"cmdoct", {7730, 910, 495, 225}, "Oct", false},
    {"framode(0)", {6120, 1080, 2292, 600}, "ChA"},
    {"framode(1)", {6120, 1680, 2292, 600}, "ChB"},
    {"framode(2)", {6120, 2280, 2292, 912}, "CROSS"},
    {"cmdspect(0)", {6240, 3360, 732, 252}, "MAG"},
    {"cmdspect(1)", {6240, 3720, 732, 252}, "PHASE"},
    {"cmdspect(2)", {6240, 4080, 732, 252}, "REAL"},
    {"cmdspect(3)", {6240, 4440, 732, 252}, "IMAG"},
    {"cmdsecond", {7440, 3300, 852, 216}, "SECOND"},
    {"ledsecond", {8280, 3300, 132, 132}, nullptr},
    {"cmdstart", {7440, 3600, 852, 216}, "START"},
    {"ledstart", {8280, 3600, 132, 132}, nullptr},
    {"cmdpause", {7440, 3900, 852, 216}, "PAUSE"},
    {"ledpause", {8280, 3900, 132, 132}, nullptr},
    {"cmdifft", {7440, 4200, 852, 204}, "IFFT"},
    {"cmdsave", {7440, 4500, 852, 204}, "SAVE"},
    {"framethod", {6060, 4740, 2412, 612}, ""},
    {"frawin", {0, 4920, 1692, 1332}, "WINDOW"},
    {"fraavg", {1800, 4920, 1812, 1332}, "AVERAGE"},
    {"fratrig", {3720, 4920, 2232, 1332}, "TRIGGER"},
    {"frafreq", {6180, 5400, 732, 852}, "FREQ"},
    {"frav(0)", {6900, 5400, 732, 852}, "ChA"},
    {"frav(1)", {7620, 5400, 732, 852}, "ChB"},
    {"fragenerator", {8520, 0, 1692, 6252}, "Input"},
    // Inside the frames.
    {"hssearch", {120, 480, 732, 264}, nullptr},
    {"vssearch", {360, 240, 252, 732}, nullptr},
    {"cmdnull(0)", {360, 480, 252, 264}, ""},
    {"cmdseaon", {960, 480, 432, 240}, "ON"},
    {"cmdspec(0)", {120, 240, 612, 216}, "SPEC"},
    {"cmdcorr(0)", {840, 240, 612, 216}, "CORR"},
    {"cmdtime(0)", {1560, 240, 612, 216}, "TIME"},
    {"cmdspec(1)", {120, 240, 612, 216}, "SPEC"},
    {"cmdcorr(1)", {840, 240, 612, 216}, "CORR"},
    {"cmdtime(1)", {1560, 240, 612, 216}, "TIME"},
    {"cmdcrsp(2)", {120, 240, 612, 216}, "SPEC"},
    {"cmdcorr(2)", {840, 240, 612, 216}, "CORR"},
    {"cmdnyq", {1560, 240, 612, 216}, "Nyquist"},
    {"cmdxfer", {120, 540, 612, 216}, "XFER"},
    {"cmdcoh(2)", {840, 540, 612, 216}, "COH"},
    {"cmdnull(1)", {1560, 540, 612, 216}, "null"},
    {"cmdmethod(1)", {120, 240, 732, 216}, "Normal"},
    {"cmdmethod(0)", {960, 240, 732, 216}, "Fast"},
    {"cmdPup", {1800, 240, 252, 252}, "▲"},
    {"cmdPdown", {2060, 240, 252, 252}, "▼"},
    {"cmdwin(0)", {120, 240, 612, 240}, "RECT"},
    {"cmdwin(2)", {120, 600, 612, 240}, "FORC"},
    {"cmdwin(1)", {120, 960, 612, 240}, "HANI"},
    {"hsforceleft", {840, 480, 732, 264}, nullptr},
    {"hsforceright", {840, 745, 732, 264}, nullptr},
    {"cmdavgmode(0)", {120, 240, 732, 240}, "TIME"},
    {"cmdavgmode(1)", {120, 600, 732, 240}, "pwr sp"},
    {"cmdavgmode(2)", {120, 960, 732, 252}, "Fourier"},
    {"hsavg", {960, 240, 732, 276}, nullptr},
    {"cmdavgon", {960, 600, 612, 240}, "ON"},
    {"cmdavgreset", {960, 960, 612, 240}, "Reset"},
    {"vstrig", {360, 360, 252, 732}, nullptr},
    {"cmdtridelta", {360, 600, 252, 264}, "⊿"},
    {"hstrig", {120, 600, 732, 252}, nullptr},
    {"cmdtrich", {960, 240, 612, 240}, "Ch"},
    {"cmdtrimode", {960, 600, 612, 240}, "Mode"},
    {"cmdtriline", {960, 960, 612, 240}, "Line"},
    {"cmdtrion", {1680, 600, 432, 240}, "ON"},
    {"vstrange", {240, 240, 252, 492}, nullptr},
    {"vsvrange(0)", {240, 240, 252, 492}, nullptr},
    {"vsvrange(1)", {240, 240, 252, 492}, nullptr},
    // The screen block.
    {"picback(1)", {0, 480, 5316, 2040}, nullptr},
    {"picback(0)", {0, 2520, 5292, 2040}, nullptr},
    {"picfore(0)", {600, 0, 4692, 1512}, nullptr},
    {"picfore(1)", {600, 0, 4692, 1512}, nullptr},
    {"lblpv(0)", {0, 0, 612, 252}, nullptr},
    {"lblm(0)", {0, 516, 612, 252}, "REAL"},
    {"lbldim(1)", {0, 768, 612, 252}, nullptr},
    {"lblmv(1)", {0, 1272, 612, 252}, nullptr},
    {"lblmode(0)", {2160, 1560, 1812, 252}, "TIME ChA"},
    {"lblmode(1)", {2160, 1560, 1812, 252}, "TIME ChB"},
    {"lblwin", {0, 0, 1335, 255}, "Window : RECT"},
    {"lblforce",
     {1440, 0, 888, 204},
     "( 0 - 255 )",
     false}, // frame set-up at start-up already wrote the whole frame
    {"lblmethod", {4956, 0, 816, 204}, "N=256 Fast"},
    {"lblavg", {4584, 240, 1188, 204}, "AVG : TIME 0/16"},
    {"lblfile", {5280, 480, 645, 4455}, "", false},
    {"lbltrig(0)", {120, 4500, 492, 252}, "Trig :"},
    {"lbltrig(1)", {600, 4500, 1092, 252}, "X=0point"},
    {"lbltrig(2)", {1680, 4500, 852, 252}, "Y=0%"},
    {"lbltrig(3)", {2520, 4500, 612, 252}, "+delta"},
    {"lbltrig(4)", {3240, 4500, 372, 252}, "ChA"},
    {"lbltrig(5)", {3840, 4500, 732, 252}, "REPEAT"},
    // The FILE frame of the input panel.
    {"cmd_Source", {120, 5880, 615, 255}, "SOURCE"},
    {"cmdgene", {120, 5520, 612, 240}, "GENE", false},
    {"cmdfile", {840, 5520, 612, 240}, "FILE", false},
    {"frafile", {120, 3960, 1452, 1575}, "FILE", true, false},
    {"picfile", {60, 240, 1332, 732}, nullptr, true, false},
    {"lblfilename", {0, 0, 1334, 492}, "", true, false},
    {"lbladress", {0, 480, 1334, 252}, "", true, false},
    {"hsadress", {60, 960, 1334, 276}, nullptr, true, false},
    {"cmdfileselect", {60, 1250, 1334, 240}, "SELECT", true, false},
};

// gtest builds a fresh fixture for each instance, so every row of kPlaces gets its own window in
// each of the two tests below.
class LayoutTest : public WindowTest, public ::testing::WithParamInterface<Place> {};

TEST_P(LayoutTest, ControlStandsAtItsScaledPlaceWithItsCaptionAndState) {
    const Place& c = GetParam();
    QWidget* w = find(c.name);
    ASSERT_NE(w, nullptr);
    // geometry() is in the parent's coordinates, as the table is; each of the four numbers goes
    // through scaled() on its own, so the expected width is the scaled width, not the difference
    // of two scaled edges.
    EXPECT_EQ(w->geometry(), QRect(scaled(c.place.left), scaled(c.place.top), scaled(c.place.width),
                                   scaled(c.place.height)));
    if (c.caption) {
        EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
    }
    // isHidden reports only a hide on the widget itself, so this check does not depend on the
    // window having been shown, as isVisible would.
    EXPECT_EQ(!w->isHidden(), c.visible);
    // isEnabled is also false under a disabled ancestor, so a row's false can come from a disabled
    // frame above it.
    EXPECT_EQ(w->isEnabled(), c.enabled);
}

// A zoom chosen while the program runs places every control as if the window had been built
// at that zoom.
TEST_P(LayoutTest, ControlKeepsItsPlaceInProportionAfterAZoomChange) {
    constexpr double kNewZoom = 2.5;
    // The expected rectangle below is computed from kNewZoom directly rather than through
    // scaled(), which follows the zoom the fixture started with.
    frm.setZoom(kNewZoom);
    const Place& c = GetParam();
    QWidget* w = find(c.name);
    ASSERT_NE(w, nullptr);
    // Rounds units × zoom ÷ kUnitsPerPixel to the nearest pixel, halves away from zero; with 15
    // units per pixel, lblwin's width 1335 gives 3337.5 ÷ 15 = 222.5, which becomes 223.
    const auto at = [](double units) {
        return static_cast<int>(std::lround(units * kNewZoom / kUnitsPerPixel));
    };
    EXPECT_EQ(w->geometry(),
              QRect(at(c.place.left), at(c.place.top), at(c.place.width), at(c.place.height)));
    if (c.caption) {
        EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(!w->isHidden(), c.visible);
    EXPECT_EQ(w->isEnabled(), c.enabled);
}

// gtest parameter names may not hold brackets, so '(' and ')' become 'x', and '_' does too:
// cmdwin(0) runs as cmdwinx0x and cmd_Source as cmdxSource. The mapped names must stay distinct,
// or gtest rejects the suite.
INSTANTIATE_TEST_SUITE_P(MainWindow, LayoutTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '(' || ch == ')' || ch == '_') ch = 'x';
                             return n;
                         });

struct Colour {
    const char* name;
    QPalette::ColorRole role;
    Rgb colour;
};
void PrintTo(const Colour& c, std::ostream* os) {
    *os << c.name;
}

// Buttons are read on their Button role, lamps and picture areas on Window, labels on WindowText;
// the row FrmMain stands for the window itself and gives its grey as numbers rather than a named
// colour.
const Colour kColours[] = {
    {"cmdylog", QPalette::Button, colours::toggleOn},
    {"cmdxlog", QPalette::Button, colours::toggleOff},
    {"cmdoct", QPalette::Button, colours::toggleOff},
    {"cmdavgon", QPalette::Button, colours::toggleOff},
    {"cmdseaon", QPalette::Button, colours::toggleOff},
    {"cmdtrion", QPalette::Button, colours::windowFace},
    {"cmdgs(0)", QPalette::Button, colours::activeInput},
    {"cmdgs(1)", QPalette::Button, colours::activeInput},
    {"ledsecond", QPalette::Window, colours::lampOff},
    {"ledstart", QPalette::Window, colours::lampOn},
    {"ledpause", QPalette::Window, colours::lampOff},
    {"ledgs(0)", QPalette::Window, colours::lampOff},
    {"picframe", QPalette::Window, colours::blue},
    {"picback(0)", QPalette::Window, colours::blue},
    {"picgene(1)", QPalette::Window, colours::black},
    {"lblwin", QPalette::WindowText, colours::green},
    {"lblerror", QPalette::WindowText, colours::red},
    {"txtgf(0)", QPalette::WindowText, colours::black},
    {"FrmMain", QPalette::Window, {224, 224, 224}},
};

class ColourTest : public WindowTest, public ::testing::WithParamInterface<Colour> {};

TEST_P(ColourTest, ControlStartsInItsColour) {
    const Colour& c = GetParam();
    // The row FrmMain takes the fixture's form directly instead of looking it up among the named
    // controls.
    QWidget* w = QString(c.name) == "FrmMain" ? &frm : find(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->palette().color(c.role), rgb(c.colour));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ColourTest, ::testing::ValuesIn(kColours),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '(' || ch == ')' || ch == '_') ch = 'x';
                             return n;
                         });

// Equal minimum and maximum sizes pin the window to the scaled form size, and without the maximise
// hint no title-bar button can enlarge it; the title is read as UTF-8 for its β.
TEST_F(WindowTest, WindowHasFixedScaledSizeAndNoMaximiseButton) {
    EXPECT_EQ(frm.windowTitle(), QString::fromUtf8("TAVO - Ver.1.3β"));
    EXPECT_EQ(frm.minimumSize(), frm.maximumSize());
    EXPECT_EQ(frm.size(), QSize(scaled(kWindowWidth), scaled(kWindowHeight)));
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// Each lamp must exist under its name and carry a hide of its own; isHidden does not report one
// inherited from a hidden parent.
TEST_F(WindowTest, UnusedLampsAreHidden) {
    for (const char* name : {"ledavg", "ledsearch", "ledtrig"}) {
        QWidget* w = find(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isHidden()) << name;
    }
}

TEST_F(WindowTest, GeneratorPanelsStandInsideTheInputFrameAboveTheFileFrame) {
    QWidget* input = find("fragenerator");
    QWidget* file = find("frafile");
    ASSERT_TRUE(input && file);
    for (const char* name :
         {"fragene(0)", "fragene(1)", "cmdgs(0)", "ledgs(0)", "cmdgsh(1)", "cmdgfup(1)",
          "cmdgfdown(0)", "cmdgvup(0)", "cmdgvdown(1)", "txtgf(0)", "txtgv(1)", "lblgsh(0)"}) {
        QWidget* w = find(name);
        ASSERT_NE(w, nullptr);
        // mapTo gives the control's origin in fragenerator's coordinates however deep it sits,
        // which Qt allows only when input is one of its ancestors; the rectangle is then tested
        // against input->rect(), which starts at 0, 0.
        const QRect r(w->mapTo(input, QPoint(0, 0)), w->size());
        EXPECT_TRUE(input->rect().contains(r)) << name;
        // QRect::bottom() is top + height − 1, so a control's last pixel row may reach the row of
        // the file frame's top edge but not go below it.
        EXPECT_LE(r.bottom(), file->geometry().top()) << name;
    }
    QWidget* unit = find("cmd_UNIT");
    ASSERT_NE(unit, nullptr);
    // cmd_UNIT is tested through its geometry, in its parent's coordinates, both against the input
    // frame's own rectangle and against cmd_Source, so it must stand inside the frame without
    // overlapping the SOURCE button.
    EXPECT_TRUE(input->rect().contains(unit->geometry()));
    EXPECT_FALSE(unit->geometry().intersects(find("cmd_Source")->geometry()));
    EXPECT_EQ(find<QGroupBox>("fragene(0)")->title(), "GeneratorA");
    EXPECT_EQ(find<QGroupBox>("fragene(1)")->title(), "GeneratorB");
    EXPECT_EQ(find<QPushButton>("cmdgs(1)")->text(), "power");
    EXPECT_EQ(find<QPushButton>("cmdgsh(0)")->text(), "");
    EXPECT_EQ(find<QLabel>("txtgf(0)")->text(), "1Hz");
    EXPECT_EQ(find<QLabel>("txtgv(1)")->text(), "1V");
    EXPECT_EQ(find<QLabel>("lblgsh(1)")->text(), "sin");
}

TEST_F(WindowTest, ScrollBarsStartWithTheirRanges) {
    struct Range {
        const char* name;
        int min, max, value;
    };
    // Bounds and start value per bar; each expectation carries the bar's name because one loop
    // checks them all, and a missing bar stops the whole test at the assert.
    const Range ranges[] = {{"hsavg", 1, 256, 16},   {"vstrig", -100, 100, 0},
                            {"vstrange", -1, 19, 8}, {"vsvrange(0)", -1, 20, 9},
                            {"hssearch", 0, 255, 0}, {"hstrig", 0, 255, 0}};
    for (const Range& r : ranges) {
        auto* b = find<QScrollBar>(r.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->minimum(), r.min) << r.name;
        EXPECT_EQ(b->maximum(), r.max) << r.name;
        EXPECT_EQ(b->value(), r.value) << r.name;
    }
}

} // namespace
} // namespace tavo::ui::test
