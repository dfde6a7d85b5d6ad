// Smoothed spectra on the screens, in the cursor readout and (when chosen) in SAVE, and the
// transfer function's unwrapped phase and group delay views.

#include "files/frame_rows.h"
#include "instrument/frame_writer.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

class ScreenSmoothing : public AnalyzerTest {
  protected:
    // Every line the same: ChA power 4, ChB power 1, spectra 1.5 − 0.5j, cross spectrum 2·e^(0.7j).
    void fillConstant() {
        const std::complex<double> g = std::polar(2.0, 0.7);
        for (int k = 0; k <= a.nline; ++k) {
            for (int ch = 0; ch < 2; ++ch) {
                a.pwrsp(k, ch) = ch == 0 ? 4 : 1;
                a.specre(k, ch) = 1.5;
                a.specim(k, ch) = 0.5;
            }
            a.crsre(k) = g.real();
            a.crsim(k) = g.imag();
        }
    }
    // The transfer function 1 on even lines and 3 on odd ones.
    void fillAlternating() {
        for (int k = 0; k <= a.nline; ++k) {
            a.pwrsp(k, 0) = 1;
            a.pwrsp(k, 1) = 9;
            a.crsre(k) = k % 2 == 0 ? 1 : 3;
            a.crsim(k) = 0;
        }
    }
    std::vector<double> plotted() {
        std::vector<double> y;
        for (int k = 0; k <= a.nline; ++k) y.push_back(a.plotok(k, 0) ? a.ploty(k, 0) : NAN);
        return y;
    }
};

TEST_F(ScreenSmoothing, AConstantSpectrumIsDrawnAlikeSmoothedOrNot) {
    // Smoothing leaves a constant alone, so every screen must look as without it: the smoothed
    // path scales its values exactly as the screens always have, in every view and scale.
    struct Mode {
        const char* name;
        void (*choose)(Analyzer&);
    };
    for (const Mode m : {Mode{"SPEC", [](Analyzer& x) { x.cmdspec_click(1); }},
                         {"CRSP", [](Analyzer& x) { x.cmdcrsp_click(2); }},
                         {"XFER", [](Analyzer& x) { x.cmdxfer_click(); }}}) {
        for (int view = 0; view < 4; ++view) {
            for (const bool ylog : {true, false}) {
                m.choose(a);
                if (view > 0) a.cmdspect_click(view);
                if (a.ylog != ylog) a.cmdylog_click();
                fillConstant();
                a.setsmoothing(0);
                const std::vector<double> raw = plotted();
                a.setsmoothing(3);
                const std::vector<double> smooth = plotted();
                for (int k = 0; k <= a.nline; ++k)
                    EXPECT_NEAR(smooth[static_cast<std::size_t>(k)],
                                raw[static_cast<std::size_t>(k)], 1e-9)
                        << m.name << " view " << view << " ylog " << ylog << " line " << k;
            }
        }
    }
}

TEST_F(ScreenSmoothing, LevelsAveragePowersAndSaveWritesThemOnlyWhenAsked) {
    a.cmdxfer_click();
    if (a.ylog) a.cmdylog_click();
    fillAlternating();
    a.setsmoothing(1);
    // Far up the band holds about as many lines of 1 as of 3: the power mean is near √5, well
    // above the plain mean 2.
    const int line = a.nline - 10;
    const FrameColumns shown = frameColumns(a.shownframe(0));
    const double value = frameCellNumber(shown.columns.at(0).at(static_cast<std::size_t>(line)));
    EXPECT_NEAR(value, std::sqrt(5.0), 0.05);

    a.smoothsave = false;
    a.framerows(0);
    EXPECT_EQ(a.outrows.at(static_cast<std::size_t>(line) + 1), line % 2 == 0 ? "1" : "3");
    a.smoothsave = true;
    a.framerows(0);
    EXPECT_EQ(a.outrows.at(static_cast<std::size_t>(line) + 1),
              frameCellText(shown.columns[0][static_cast<std::size_t>(line)]));

    // The cursor reads what the screen shows.
    a.searchline = line;
    a.searchreadout();
    EXPECT_NE(a.panel.lblsearch[0].caption.find("Y=" + fmtsi(value)), std::string::npos)
        << a.panel.lblsearch[0].caption;
}

TEST_F(ScreenSmoothing, UnwrappedPhaseAndGroupDelayOfAPureDelay) {
    // e^(−jωτ), τ = 2 ms: the phase turns through many turns, the group delay is 2 ms.
    constexpr double tau = 0.002;
    a.cmdspec_click(0);
    const int beeps = host.beeps;
    a.setxferview("GROUPDELAY");
    EXPECT_EQ(host.beeps, beeps + 1); // not a view of a spectrum
    EXPECT_EQ(a.panel.lblm[0].caption, "MAG");

    a.cmdxfer_click();
    for (int k = 0; k <= a.nline; ++k) {
        const std::complex<double> h = std::polar(1.0, -2 * std::numbers::pi * a.df * k * tau);
        a.pwrsp(k, 0) = 2;
        a.pwrsp(k, 1) = 2;
        a.crsre(k) = 2 * h.real();
        a.crsim(k) = 2 * h.imag();
    }
    struct Case {
        const char* view;
        const char* unit;
    };
    for (const Case c : {Case{"UNWRAPPED", "deg"}, {"GROUPDELAY", "ms"}}) {
        a.setxferview(c.view);
        EXPECT_EQ(a.panel.lblm[0].caption, c.view);
        EXPECT_EQ(a.panel.lbldim[0].caption, c.unit);
        const double top = std::stod(a.panel.lblpv[0].caption);
        const double bottom = std::stod(a.panel.lblmv[0].caption);
        const std::vector<std::string> rows = (a.framerows(0), a.outrows);
        EXPECT_EQ(rows[0], std::string("XFER_") + c.view + "[" + c.unit + "]");
        for (int k = 1; k <= a.nline; ++k) {
            const double expected =
                std::string(c.view) == "GROUPDELAY" ? tau * 1000 : -360 * a.df * k * tau;
            const double saved = std::stod(rows[static_cast<std::size_t>(k) + 1]);
            EXPECT_NEAR(saved, expected, 1e-6 * std::max(1.0, std::abs(expected))) << k;
            // The scale holds every value, inside the screen.
            EXPECT_LE(saved, top);
            EXPECT_GE(saved, bottom);
            EXPECT_TRUE(a.plotok(k, 0)) << k;
        }
    }
    // A view button brings the transfer function back to its own views.
    a.cmdspect_click(1);
    EXPECT_EQ(a.panel.lblm[0].caption, "PHASE");
}

} // namespace
} // namespace tavo::test
