/*
 * Sets the voltage ranges, frame duration and timing of the analyzer, the dB limits of each screen
 * kind, and the log-axis, octave and gain toggles, then redraws. The scroll-bar handlers clamp the
 * bar into its table with a beep, look the position up, and pass the value through setvrange or
 * settiming. setvrange calls settiming and then derives ranges 2 and 3 from channels 0 and 1, so a
 * channel's range must be stored before it runs.
 */
#include "core/number_text.h"
#include "instrument/analyzer.h"

#include <array>

namespace tavo {

namespace {

// Full-scale ranges of the voltage bars, positions 0..19.
constexpr std::array<double, 20> kVoltRanges{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,
                                             0.2,   0.5,   1,     2,    5,    10,   20,
                                             50,    100,   200,   500,  1000, 2000};
// Frame durations of the time bar, positions 0..18.
constexpr std::array<double, 19> kFrameTimes{0.01, 0.02, 0.04, 0.08, 0.1, 0.2, 0.4, 0.8, 1,  2,
                                             4,    8,    10,   20,   40,  80,  100, 200, 400};

std::int16_t wholeDb(double x) {
    return static_cast<std::int16_t>(roundEven(x));
}

} // namespace

void Analyzer::settiming() {
    // With rectime 0.1 s the line spacing df is 10 Hz, and fmax is nline times that: 400 lines
    // give 4000 Hz. dw is kTwoPi times df.
    dt = rectime / npoint;
    df = 1 / rectime;
    fmax = nline * (1 / rectime);
    dw = kTwoPi * (1 / rectime);
    panel.lblrange.caption = "ChA:" + gtext(vrange[0]) + "V  ChB:" + gtext(vrange[1]) +
                             "V   Sampling:" + fmtsi(1 / dt) + "Hz";
}

void Analyzer::setvrange(int ch) {
    const auto c = static_cast<std::size_t>(ch);
    // For example, 1 V gives 20*log10(1) = 0, so the screen spans 0 to -60 dB, and 0.005 V gives
    // -46.02, which becomes -46 and -106.
    dbtop[c] = wholeDb(20 * safelog10(vrange[c]));
    dbbot[c] = static_cast<std::int16_t>(dbtop[c] - 60);
    settiming();
    // Range 2 is ChB over ChA in percent: ChA 1 V and ChB 2 V give 200, then 10*log10(40000/10) =
    // 36.02, so dbtop is 36. Range 3 is their product: 2 gives 3.
    vrange[2] = vrange[1] / vrange[0] * 100;
    dbtop[2] = wholeDb(10 * safelog10(vrange[2] * vrange[2] / 10));
    dbbot[2] = static_cast<std::int16_t>(dbtop[2] - 60);
    vrange[3] = vrange[1] * vrange[0];
    dbtop[3] = wholeDb(10 * safelog10(vrange[3]));
    dbbot[3] = static_cast<std::int16_t>(dbtop[3] - 60);
    drawscreens();
}

void Analyzer::vsvrange_change(int ch) {
    ScrollBar& bar = panel.vsvrange[static_cast<std::size_t>(ch)];
    // When unitval is at least 1, positions 16 to 19 (200 V and up) are refused.
    if (unitval >= 1 && bar.value() > 15) {
        host().beep();
        bar.setValue(15);
    }
    if (bar.value() >= 20) {
        host().beep();
        bar.setValue(19);
    } else if (bar.value() <= -1) {
        host().beep();
        bar.setValue(0);
    }
    // The snap-back above has already run this handler for the position put back; this run
    // ends with the same range in force.
    vrange[static_cast<std::size_t>(ch)] = kVoltRanges[static_cast<std::size_t>(bar.value())];
    setvrange(ch);
}

void Analyzer::vstrange_change() {
    ScrollBar& bar = panel.vstrange;
    // Position 19 lies beyond the 19-entry table.
    if (bar.value() >= 19) {
        host().beep();
        bar.setValue(18);
    } else if (bar.value() <= -1) {
        host().beep();
        bar.setValue(0);
    }
    // For example, position 8 gives frames of 1 s.
    rectime = kFrameTimes[static_cast<std::size_t>(bar.value())];
    settiming();
}

void Analyzer::cmdylog_click() {
    // A refused press on a TIME screen still redraws.
    if (dispmode[static_cast<std::size_t>(actscreen)] == "TIME") {
        host().beep();
    } else {
        ylog = !ylog;
        panel.cmdylog.back = ylog ? colours::toggleOn : colours::toggleOff;
    }
    drawscreens();
}

void Analyzer::cmdxlog_click() {
    if (dispmode[static_cast<std::size_t>(actscreen)] == "TIME") {
        host().beep();
    } else if (xlog == 1) {
        xlog = 0;
        octave = 0;
        panel.cmdxlog.back = colours::toggleOff;
        panel.cmdoct.back = colours::toggleOff;
        panel.cmdoct.visible = false;
    } else {
        xlog = 1;
        panel.cmdxlog.back = colours::toggleOn;
        panel.cmdoct.visible = true;
    }
    drawscreens();
}

void Analyzer::cmdoct_click() {
    if (xlog == 0) {
        host().beep();
    } else {
        octave = octave == 1 ? 0 : 1;
        panel.cmdoct.back = octave == 1 ? colours::toggleOn : colours::toggleOff;
    }
    // A refused press passes this test with xlog 0, so it does not redraw.
    if (dispmode[static_cast<std::size_t>(actscreen)] == "SPEC" && xlog == 1) drawscreens();
}

void Analyzer::cmdgainup_click() {
    // The step of 10 is clamped to 270, so 265 gives 270 and not 275.
    ylogdb = static_cast<std::int16_t>(ylogdb + 10 > 270 ? 270 : ylogdb + 10);
    drawscreens();
}

void Analyzer::cmdgaindown_click() {
    // For example, 5 goes down to 0.
    ylogdb = static_cast<std::int16_t>(ylogdb - 10 < 0 ? 0 : ylogdb - 10);
    drawscreens();
}

} // namespace tavo
