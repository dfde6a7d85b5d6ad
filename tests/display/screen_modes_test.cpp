/*
 * Drives the analyzer through its panel buttons and checks what each screen ends up showing. press
 * maps a button's panel name to its click call on the fixture's analyzer `a`. ButtonSequence
 * replays each SequenceCase's presses in order from the fixture's start state and compares, for
 * both screens, the mode, channel, caption and view, plus the active screen, the SECOND lamp, the
 * upper screen's visibility, the lower screen's height and the beeps counted by `host`.
 * ScreenLayout checks the lower screen's picture and label geometry in the one-screen and half
 * layouts. It counts the vstrig bar's change callbacks through a hook installed in its
 * constructor.
 */
#include "support/analyzer_fixture.h"

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

// Presses a button by its panel name; views by their captions.
void press(Analyzer& a, const std::string& button) {
    // Built once on first use. The indices passed are the ones the controls accept: CRSP and COH
    // take only 2, and the view buttons MAG, PHASE, REAL and IMAG are cmdspect_click 0 to 3.
    static const std::map<std::string, void (*)(Analyzer&)> buttons{
        {"TIME A", [](Analyzer& x) { x.cmdtime_click(0); }},
        {"TIME B", [](Analyzer& x) { x.cmdtime_click(1); }},
        {"SPEC A", [](Analyzer& x) { x.cmdspec_click(0); }},
        {"SPEC B", [](Analyzer& x) { x.cmdspec_click(1); }},
        {"CORR A", [](Analyzer& x) { x.cmdcorr_click(0); }},
        {"CORR B", [](Analyzer& x) { x.cmdcorr_click(1); }},
        {"CORR X", [](Analyzer& x) { x.cmdcorr_click(2); }},
        {"CRSP", [](Analyzer& x) { x.cmdcrsp_click(2); }},
        {"XFER", [](Analyzer& x) { x.cmdxfer_click(); }},
        {"COH", [](Analyzer& x) { x.cmdcoh_click(2); }},
        {"Nyquist", [](Analyzer& x) { x.cmdnyq_click(); }},
        {"MAG", [](Analyzer& x) { x.cmdspect_click(0); }},
        {"PHASE", [](Analyzer& x) { x.cmdspect_click(1); }},
        {"REAL", [](Analyzer& x) { x.cmdspect_click(2); }},
        {"IMAG", [](Analyzer& x) { x.cmdspect_click(3); }},
        {"SECOND", [](Analyzer& x) { x.cmdsecond_click(); }},
        {"null 0", [](Analyzer& x) { x.cmdnull_click(0); }},
        {"null 1", [](Analyzer& x) { x.cmdnull_click(1); }},
    };
    // at() throws std::out_of_range for an unknown name, so a misspelt press fails the case
    // instead of being skipped.
    buttons.at(button)(a);
}

// Expected state of one screen, with index 0 for the lower screen and 1 for the upper one.
struct ScreenState {
    std::string mode;
    // Expected dispch value; the rows use 0 for ChA, 1 for ChB and 2 for the cross modes such as
    // CORR X, CRSP, XFER, COH and Nyquist.
    int ch;
    std::string caption; // lblmode
    std::string view;    // lblm
};

// One row of the suite: the presses are replayed from the fixture's start, and every other field
// is the state expected after the last one.
struct SequenceCase {
    const char* name;
    std::vector<std::string> presses;
    ScreenState lower, upper;
    // Index of the active screen afterwards; the rows show 1 only while SECOND has been pressed
    // and no mode or view has followed it.
    int actscreen;
    // Whether ledsecond has the lamp-on colour, that is, whether SECOND is still armed.
    bool lampOn;
    bool upperShown;
    bool oneScreen; // the lower screen stretched over both areas
    // Number of refused presses, each of which makes one host beep.
    int beeps;
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& os, const SequenceCase& c) {
    return os << c.name;
}

class ButtonSequence : public AnalyzerTest, public ::testing::WithParamInterface<SequenceCase> {};

// The fixture is built fresh for each row, so every sequence starts from TIME ChA below and TIME
// ChB above.
TEST_P(ButtonSequence, LeavesTheScreensInTheirState) {
    const auto& c = GetParam();
    for (const auto& b : c.presses) press(a, b);
    // Indexed like the analyzer's per-screen arrays: lower first, upper second.
    const std::array<ScreenState, 2> want{c.lower, c.upper};
    for (std::size_t s = 0; s < 2; ++s) {
        // Streaming s names the screen that failed.
        EXPECT_EQ(a.dispmode[s], want[s].mode) << s;
        EXPECT_EQ(a.dispch[s], want[s].ch) << s;
        EXPECT_EQ(a.panel.lblmode[s].caption, want[s].caption) << s;
        EXPECT_EQ(a.panel.lblm[s].caption, want[s].view) << s;
    }
    EXPECT_EQ(a.actscreen, c.actscreen);
    EXPECT_EQ(a.panel.ledsecond.colour, c.lampOn ? colours::lampOn : colours::lampOff);
    EXPECT_EQ(a.panel.picback[1].visible, c.upperShown);
    // The lower screen's height is checked twice, as the panel's place and as the picture's own
    // scale, so a layout change must update both.
    EXPECT_EQ(a.panel.picfore[0].place.height, c.oneScreen ? 3576 : 1512);
    EXPECT_EQ(a.picfore(0).scaleHeight(), c.oneScreen ? 3576 : 1512);
    // ycentre follows the height, as (height − 10) × 0.5: (3576 − 10) × 0.5 = 1783 and (1512 − 10)
    // × 0.5 = 751.
    EXPECT_EQ(a.ycentre[0], c.oneScreen ? 1783 : 751);
    EXPECT_EQ(host.beeps, c.beeps);
}

// The start states, as the "start" row asserts; the other rows reuse them for screens that are
// left untouched.
const ScreenState kStartLower{"TIME", 0, "TIME ChA", "REAL"};
const ScreenState kStartUpper{"TIME", 1, "TIME ChB", "REAL"};
const ScreenState kOff{"", 1, "TIME ChB", "REAL"}; // switched off, labels as they were

// The rows show the rules. A mode chosen without SECOND goes to the lower screen alone and
// switches the upper one off (kOff, oneScreen). After SECOND, the next mode goes to the upper
// screen and shows it again. A view pressed after an upper-screen mode moves that mode to the
// lower screen alone. Refused views beep and change nothing: Nyquist refuses all four, TIME
// refuses all but REAL, CORR refuses IMAG and COH refuses REAL. A spectrum's caption follows its
// view, for example PWR SP for MAG and SPECT for PHASE or IMAG.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonSequence,
    ::testing::Values(SequenceCase{"start", {}, kStartLower, kStartUpper, 0, false, true, false, 0},
                      SequenceCase{"mode_at_start_makes_one_screen",
                                   {"SPEC B"},
                                   {"SPEC", 1, "PWR SP ChB", "MAG"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"second_then_mode_from_one_screen",
                                   {"SPEC A", "SECOND", "TIME B"},
                                   {"SPEC", 0, "PWR SP ChA", "MAG"},
                                   {"TIME", 1, "TIME ChB", "REAL"},
                                   0,
                                   false,
                                   true,
                                   false,
                                   0},
                      SequenceCase{"second_from_one_screen_keeps_upper_hidden",
                                   {"CORR X", "SECOND"},
                                   {"CORR", 2, "CORR CROSS", "REAL"},
                                   kOff,
                                   1,
                                   true,
                                   false,
                                   false,
                                   0},
                      SequenceCase{"second_twice_is_once",
                                   {"SECOND", "SECOND"},
                                   kStartLower,
                                   kStartUpper,
                                   1,
                                   true,
                                   true,
                                   false,
                                   0},
                      SequenceCase{"phase_of_upper_xfer_goes_to_lower_alone",
                                   {"SECOND", "XFER", "PHASE"},
                                   {"XFER", 2, "XFER", "PHASE"},
                                   {"", 2, "XFER", "MAG"},
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"second_then_phase_of_spectrum",
                                   {"SPEC A", "SECOND", "PHASE"},
                                   {"SPEC", 0, "PWR SP ChA", "MAG"},
                                   {"SPEC", 0, "SPECT ChA", "PHASE"},
                                   0,
                                   false,
                                   true,
                                   false,
                                   0},
                      SequenceCase{"coh_mag_accepted",
                                   {"COH", "MAG"},
                                   {"COH", 2, "COH CROSS", "MAG"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"coh_real_beeps_and_keeps_second_armed",
                                   {"COH", "SECOND", "REAL"},
                                   {"COH", 2, "COH CROSS", "MAG"},
                                   kOff,
                                   1,
                                   true,
                                   false,
                                   false,
                                   1},
                      SequenceCase{"cross_spectrum_caption",
                                   {"CRSP"},
                                   {"CRSP", 2, "CRS PWR", "MAG"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"cross_spectrum_views",
                                   {"CRSP", "IMAG"},
                                   {"CRSP", 2, "CRS SPEC", "IMAG"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"nyquist_has_no_view",
                                   {"Nyquist"},
                                   {"nyq", 2, "Nyquist", ""},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"nyquist_refuses_every_view",
                                   {"Nyquist", "MAG", "PHASE", "REAL", "IMAG"},
                                   {"nyq", 2, "Nyquist", ""},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   4},
                      SequenceCase{"time_refuses_all_but_real",
                                   {"TIME B", "MAG", "PHASE", "IMAG", "REAL"},
                                   {"TIME", 1, "TIME ChB", "REAL"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   3},
                      SequenceCase{"correlation_real_accepted",
                                   {"CORR A", "IMAG", "REAL"},
                                   {"CORR", 0, "CORR ChA", "REAL"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   1},
                      SequenceCase{"spectrum_real_and_back_to_mag",
                                   {"SPEC B", "REAL", "MAG"},
                                   {"SPEC", 1, "PWR SP ChB", "MAG"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"spectrum_imag",
                                   {"SPEC B", "IMAG"},
                                   {"SPEC", 1, "SPECT ChB", "IMAG"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"xfer_real",
                                   {"XFER", "REAL"},
                                   {"XFER", 2, "XFER", "REAL"},
                                   kOff,
                                   0,
                                   false,
                                   false,
                                   true,
                                   0},
                      SequenceCase{"second_then_nyquist_on_upper",
                                   {"SECOND", "Nyquist"},
                                   kStartLower,
                                   {"nyq", 2, "Nyquist", ""},
                                   0,
                                   false,
                                   true,
                                   false,
                                   0},
                      SequenceCase{"null_only_beeps",
                                   {"null 0", "null 1"},
                                   kStartLower,
                                   kStartUpper,
                                   0,
                                   false,
                                   true,
                                   false,
                                   2}));

// ---- Geometry ----------------------------------------------------------------------------

class ScreenLayout : public AnalyzerTest {
  protected:
    // Each run of the vstrig bar's change callback is counted, so the layout tests can check how
    // often a geometry change runs it.
    ScreenLayout() {
        a.panel.vstrig.onChange = [this] { ++levelRuns; };
    }
    // Zero after construction; only the hook above changes it.
    int levelRuns = 0;
    // Top coordinates of one screen's labels, in a fixed order. The defaulted == compares every
    // field, and PrintTo lets gtest print all of them on a mismatch.
    struct Tops {
        double pv, m, dim, mv, mode, f, mf, search, octall;
        friend bool operator==(const Tops&, const Tops&) = default;
        friend void PrintTo(const Tops& t, std::ostream* os) {
            *os << "pv " << t.pv << ", m " << t.m << ", dim " << t.dim << ", mv " << t.mv
                << ", mode " << t.mode << ", f " << t.f << ", mf " << t.mf << ", search "
                << t.search << ", octall " << t.octall;
        }
    };
    // Reads screen s's label tops from the panel in the same order as Tops' fields.
    Tops tops(std::size_t s) const {
        const Panel& p = a.panel;
        return {p.lblpv[s].place.top, p.lblm[s].place.top,      p.lbldim[s].place.top,
                p.lblmv[s].place.top, p.lblmode[s].place.top,   p.lblf[s].place.top,
                p.lblmf[s].place.top, p.lblsearch[s].place.top, p.lbloctall[s].place.top};
    }
};

// From the start state, a mode chosen without SECOND switches to the one-screen layout.
TEST_F(ScreenLayout, OneScreenStretchesTheLowerScreen) {
    a.cmdspec_click(0);
    const Panel& p = a.panel;
    // The back picture keeps its top and takes twice the upper screen's height: 2 × 2040 = 4080.
    EXPECT_EQ(p.picback[0].place.top, 480);
    EXPECT_EQ(p.picback[0].place.height, 4080);
    EXPECT_EQ(p.picfore[0].place.top, 0);
    EXPECT_EQ(p.picfore[0].place.height, 3576);
    // Label tops: value, view, unit, bottom value, caption row, readout row.
    EXPECT_EQ(tops(0), (Tops{0, 1536, 1788, 3324, 3576, 3576, 3576, 3828, 3828}));
    // The same derivation as in ButtonSequence: (3576 − 10) × 0.5 = 1783.
    EXPECT_EQ(a.ycentre[0], (3576 - 10) * 0.5);
    EXPECT_EQ(p.shforce[0].place.height, 3576);
    // Only the height scale changes; the width stays at 4692.
    EXPECT_EQ(a.picfore(0).scaleWidth(), 4692);
    EXPECT_EQ(a.picfore(0).scaleHeight(), 3576);
    // The switch to one screen runs the vstrig callback exactly once.
    EXPECT_EQ(levelRuns, 1);
    // The redraw already uses the new size: the frame reaches the new bottom.
    bool frame = false;
    // Only the last Box drawn decides the result. It must end at 3566, that is, 3576 − 10, so the
    // redraw ran after the resize.
    for (const auto& it : bench.lower.items())
        if (it.op == RecordingSurface::Op::Box) frame = it.y2 == 3566;
    EXPECT_TRUE(frame);
    // The upper screen keeps its own geometry.
    EXPECT_EQ(p.picback[1].place.top, 480);
    EXPECT_EQ(p.picback[1].place.height, 2040);
    EXPECT_EQ(a.picfore(1).scaleHeight(), 1512);
}

// The lower screen goes back to top 2520 = 480 + 2040, just below the upper screen.
TEST_F(ScreenLayout, SecondRestoresTheHalfGeometry) {
    a.cmdtime_click(0);
    a.cmdsecond_click();
    const Panel& p = a.panel;
    EXPECT_EQ(p.picback[0].place.top, 2520);
    EXPECT_EQ(p.picback[0].place.height, 2040);
    EXPECT_EQ(p.picfore[0].place.top, 0);
    EXPECT_EQ(p.picfore[0].place.height, 1512);
    // Label tops: value, view, unit, bottom value, caption row, readout row.
    EXPECT_EQ(tops(0), (Tops{0, 516, 768, 1272, 1560, 1560, 1560, 1740, 1740}));
    EXPECT_EQ(a.ycentre[0], 751);
    EXPECT_EQ(a.ycentre[1], 751);
    EXPECT_EQ(p.shforce[0].place.height, 1512);
    EXPECT_EQ(a.picfore(0).scaleHeight(), 1512);
    // Two runs: one when cmdtime_click switched to one screen, one when SECOND restored the half
    // layout.
    EXPECT_EQ(levelRuns, 2);
    EXPECT_FALSE(p.picback[1].visible);
    // A second SECOND finds the half geometry in place but the upper screen still hidden.
    a.cmdsecond_click();
    // The callback runs again even though the geometry is unchanged, because the upper screen is
    // still hidden.
    EXPECT_EQ(levelRuns, 3);
    EXPECT_EQ(p.picback[0].place.top, 2520);
}

// From the start state the upper screen is shown, so SECOND neither moves the lower screen nor
// runs the callback.
TEST_F(ScreenLayout, SecondWithTheUpperScreenShownLeavesTheLayout) {
    a.cmdsecond_click();
    EXPECT_EQ(levelRuns, 0);
    EXPECT_EQ(a.panel.picback[0].place.top, 2520);
}

// Counts clears of the lower recording surface. Every view choice and SECOND redraw, including a
// refused view, but a null button does not.
TEST_F(ScreenLayout, EveryChoiceRedrawsAcceptedOrNot) {
    a.cmdtime_click(0);
    // The baseline is taken after the mode choice, which redraws on its own.
    const int clears = bench.lower.clears();
    a.cmdspect_click(0); // refused
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(bench.lower.clears(), clears + 1);
    a.cmdspect_click(2); // accepted
    EXPECT_EQ(bench.lower.clears(), clears + 2);
    a.cmdsecond_click();
    EXPECT_EQ(bench.lower.clears(), clears + 3);
    // The null buttons only beep, as the null_only_beeps row also shows.
    a.cmdnull_click(1);
    EXPECT_EQ(bench.lower.clears(), clears + 3);
}

// Each index here lies just outside what its control accepts: TIME and SPEC take 0 to 1, CORR 0 to
// 2, COH and CRSP only 2, and the views 0 to 3. None of them may change a mode, hide the upper
// screen or beep.
TEST_F(ScreenLayout, IndicesOutsideTheButtonArraysAreNotControls) {
    a.cmdtime_click(2);
    a.cmdspec_click(-1);
    a.cmdcorr_click(3);
    a.cmdcoh_click(0);
    a.cmdcrsp_click(1);
    a.cmdspect_click(4);
    EXPECT_EQ(a.dispmode[0], "TIME");
    EXPECT_EQ(a.dispmode[1], "TIME");
    EXPECT_TRUE(a.panel.picback[1].visible);
    EXPECT_EQ(host.beeps, 0);
}

} // namespace
} // namespace tavo::test
