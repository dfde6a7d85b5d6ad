#pragma once
// A sound calibrator's tone as a microphone hands it to ChA: 1 kHz at the given RMS volts in
// one 4096-point frame at 48 kHz, Hann window, ChB silent, analyzed.

#include "instrument/analyzer.h"

#include <cmath>
#include <numbers>

namespace tavo::test {

inline void analyseCalibratorTone(Analyzer& a, double voltsRms) {
    a.setframelength(4096);
    a.rectime = 4096 / 48000.0;
    a.settiming();
    a.cmdwin_click(1);
    for (int i = 0; i < a.npoint; ++i) {
        a.wave(i, 0) =
            voltsRms * std::sqrt(2.0) * std::sin(2 * std::numbers::pi * 1000 * i / 48000.0);
        a.wave(i, 1) = 0;
    }
    a.analyseframe();
}

} // namespace tavo::test
