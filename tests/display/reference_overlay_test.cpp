// Stored reference traces drawn over the screens that show the same function and view, and
// the difference view of the live transfer function against one of them.

#include "instrument/trace_actions.h"
#include "measure/reference_traces.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tavo::test {
namespace {

class ReferenceOverlay : public AnalyzerTest {
  protected:
    // A transfer function of gain g with phase φ(k) = −k·3°, ChA power 4 on every line.
    void fill(double g) {
        for (int k = 0; k <= a.nline; ++k) {
            const std::complex<double> h = std::polar(g, -k * 3 * std::numbers::pi / 180);
            a.pwrsp(k, 0) = 4;
            a.pwrsp(k, 1) = 4 * g * g;
            a.crsre(k) = 4 * h.real();
            a.crsim(k) = 4 * h.imag();
        }
    }
    int linesIn(Rgb colour) const {
        int n = 0;
        for (const auto& item : bench.lower.items())
            if (item.op == RecordingSurface::Op::Line && item.colour == colour) ++n;
        return n;
    }
};

TEST_F(ReferenceOverlay, AStoredTraceIsDrawnOverTheScreensThatShowItsFunctionAndView) {
    a.cmdxfer_click();
    fill(2);
    a.drawscreens();
    ASSERT_EQ(storeScreenTrace(a, "before"), 0);
    const Rgb colour = a.references.colour(0);
    fill(1);
    a.drawscreens();
    // One segment between each pair of neighbouring lines 1 … K, inside the area.
    EXPECT_EQ(linesIn(colour), a.nline - 1);
    for (const auto& item : bench.lower.items())
        if (item.colour == colour) {
            EXPECT_GE(std::min(item.y1, item.y2), 0);
            EXPECT_LE(std::max(item.y1, item.y2), bench.lower.scaleHeight() - 10);
        }

    struct Case {
        const char* what;
        void (*change)(Analyzer&);
        bool drawn;
    };
    for (const Case c :
         {Case{"hidden", [](Analyzer& x) { x.references.setShown(0, false); }, false},
          {"shown again", [](Analyzer& x) { x.references.setShown(0, true); }, true},
          {"another view", [](Analyzer& x) { x.cmdspect_click(1); }, false},
          {"its view again", [](Analyzer& x) { x.cmdspect_click(0); }, true},
          {"another function", [](Analyzer& x) { x.cmdcoh_click(2); }, false}}) {
        c.change(a);
        a.drawscreens();
        EXPECT_EQ(linesIn(colour) > 0, c.drawn) << c.what;
    }
}

TEST_F(ReferenceOverlay, TheDifferenceOfATraceByItselfIsZeroInEveryView) {
    a.cmdxfer_click();
    if (!a.ylog) a.cmdylog_click();
    for (const char* view : {"MAG", "PHASE", "GROUPDELAY", "UNWRAPPED"}) {
        if (std::string(view) == "MAG") a.cmdspect_click(0);
        if (std::string(view) == "PHASE") a.cmdspect_click(1);
        if (std::string(view).size() > 5) a.setxferview(view);
        fill(2);
        a.drawscreens();
        const int slot = storeScreenTrace(a, view);
        ASSERT_GE(slot, 0) << view;
        a.references.setDifference(slot);
        a.drawscreens();
        const double same = std::string(view) == "MAG" ? 1 : 0;
        const std::vector<FrameCell>& cells = a.shownvalues[0].columns.at(0);
        for (int k = 1; k <= a.nline; ++k) {
            EXPECT_NEAR(cells[static_cast<std::size_t>(k)].x, same, 1e-12) << view << " " << k;
            EXPECT_TRUE(a.plotok(k, 0)) << view << " " << k;
        }
        // Twice the gain reads +6.02 dB against it; a phase a turn further on reads 0°.
        if (std::string(view) == "MAG") {
            fill(4);
            a.drawscreens();
            EXPECT_NEAR(20 * std::log10(a.shownvalues[0].columns.at(0).at(10).x), 6.0206, 1e-4);
        }
        a.references.remove(slot);
    }
}

} // namespace
} // namespace tavo::test
