// drawscreens for two screens at N = 1024 on recording surfaces: the work of one frame's
// redraw, without the window.
#include "display/recording_surface.h"
#include "instrument/analyzer.h"
#include "support/scripted_host.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavo::Analyzer;

struct Rig {
    tavo::test::ScriptedHost host;
    tavo::RecordingSurface lower, upper;
    Analyzer a{host, lower, upper};
    Rig() {
        a.load();
        a.cmdPdown_click(); // N = 1024, K = 400
        for (int i = 0; i <= a.lastpt; ++i) {
            a.wave(i, 0) = std::sin(0.05 * i);
            a.wave(i, 1) = 0.5 * std::cos(0.03 * i);
        }
        for (int k = 0; k <= a.nline; ++k) {
            a.pwrsp(k, 0) = 1e-3 / (k + 1);
            a.pwrsp(k, 1) = 2e-3 / (k + 1);
            a.crsre(k) = 1e-3 / (k + 2);
            a.crsim(k) = -1e-3 / (k + 3);
            a.specre(k, 0) = a.specre(k, 1) = 0.01;
            a.specim(k, 0) = a.specim(k, 1) = -0.02;
        }
    }
};

// Lower screen time, upper screen spectrum (the start-up screens with one changed).
void BM_DrawscreensTimeAndSpec(benchmark::State& state) {
    Rig rig;
    rig.a.dispmode = {"TIME", "SPEC"};
    rig.a.dispch = {0, 1};
    rig.a.panel.lblm[1].caption = "MAG";
    for (auto _ : state) rig.a.drawscreens();
}
BENCHMARK(BM_DrawscreensTimeAndSpec);

// Both screens in time mode: 2 x 1024 points.
void BM_DrawscreensTwoTimeScreens(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.a.drawscreens();
}
BENCHMARK(BM_DrawscreensTwoTimeScreens);

// Transfer function and coherence: the divisions checked per line.
void BM_DrawscreensXferAndCoh(benchmark::State& state) {
    Rig rig;
    rig.a.dispmode = {"XFER", "COH"};
    rig.a.dispch = {2, 2};
    rig.a.panel.lblm[0].caption = "MAG";
    rig.a.panel.lblm[1].caption = "MAG";
    for (auto _ : state) rig.a.drawscreens();
}
BENCHMARK(BM_DrawscreensXferAndCoh);

} // namespace

BENCHMARK_MAIN();
