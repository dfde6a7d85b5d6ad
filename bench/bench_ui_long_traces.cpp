// Drawing both screens (ChA's time trace below, ChB's power spectrum above) onto two on-screen
// plotting areas at 200 %, both pictures rasterised: at N = 1024 every point is drawn, at
// N = 65536 each trace is drawn as its envelope per pixel column. The ratio of the two is what
// a long frame adds to a redraw beyond computing its points.
#include "core/host.h"
#include "instrument/analyzer.h"
#include "ui/layout_scale.h"
#include "ui/qt_surface.h"

#include "qt_benchmark_main.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavo::Analyzer;

// A time frame with a tone and a little hash, a spectrum falling with frequency, so every
// pixel column holds a stroke of some height.
void fill(Analyzer& a) {
    for (int i = 0; i <= a.lastpt; ++i) {
        a.wave(i, 0) = 0.6 * std::sin(0.002 * i) + 0.05 * std::sin(2.7 * i);
        a.wave(i, 1) = 0.4 * std::cos(0.003 * i);
    }
    for (int k = 0; k <= a.nline; ++k) {
        const double hash = 1 + 0.5 * std::sin(1.3 * k);
        a.pwrsp(k, 0) = a.pwrsp(k, 1) = 1e-2 * hash / (1 + 0.01 * k);
    }
}

// ChA's time trace over ChB's power spectrum on two on-screen areas at 200 %, at the frame
// length range(0) with the frequency axis range(1) (0 linear, 1 logarithmic).
struct TwoScreens {
    tavo::NullHost host;
    tavo::ui::QtSurface lower{2.0 / tavo::ui::kUnitsPerPixel},
        upper{2.0 / tavo::ui::kUnitsPerPixel};
    Analyzer a{host, lower, upper};
    explicit TwoScreens(const benchmark::State& state) {
        a.load();
        a.setframelength(static_cast<int>(state.range(0)));
        a.cmdsecond_click();
        a.dispmode = {"TIME", "SPEC"};
        a.dispch = {0, 1};
        a.panel.lblm[1].caption = "MAG";
        a.xlog = static_cast<std::int16_t>(state.range(1));
        fill(a);
    }
};

// range(0): the frame length; range(1): the frequency axis (0 linear, 1 logarithmic).
void BM_DrawBothScreens(benchmark::State& state) {
    TwoScreens screens(state);
    auto& [host, lower, upper, a] = screens;
    for (auto _ : state) {
        a.drawscreens();
        benchmark::DoNotOptimize(lower.image().constBits());
        benchmark::DoNotOptimize(upper.image().constBits());
    }
    state.counters["N"] = a.npoint;
    state.counters["columns"] = lower.pixelColumns();
}
BENCHMARK(BM_DrawBothScreens)
    ->ArgsProduct({{1024, 65536}, {0, 1}})
    ->ArgNames({"N", "xlog"})
    ->Unit(benchmark::kMicrosecond);

// The drawers alone over points already computed: the time trace with its frame and zero line,
// the spectrum with its frame, both pictures rasterised.
void BM_DrawTracesOnly(benchmark::State& state) {
    TwoScreens screens(state);
    auto& [host, lower, upper, a] = screens;
    a.drawscreens();
    for (auto _ : state) {
        a.plottime(0);
        upper.cls();
        a.plotfreq(1);
        benchmark::DoNotOptimize(lower.image().constBits());
        benchmark::DoNotOptimize(upper.image().constBits());
    }
    state.counters["N"] = a.npoint;
}
BENCHMARK(BM_DrawTracesOnly)
    ->ArgsProduct({{1024, 65536}, {0, 1}})
    ->ArgNames({"N", "xlog"})
    ->Unit(benchmark::kMicrosecond);

// For comparison: one time trace of range(0) points drawn point by point onto the lower area
// and rasterised, as every frame was drawn before the envelope.
void BM_EveryPointTimeTrace(benchmark::State& state) {
    const double perUnit = 2.0 / tavo::ui::kUnitsPerPixel;
    tavo::ui::QtSurface area(perUnit);
    area.setScaleSize(tavo::kPlotWidth, tavo::kPlotHeight);
    const auto n = static_cast<int>(state.range(0));
    const double step = (tavo::kPlotWidth - 10) / (n - 1);
    for (auto _ : state) {
        area.cls();
        for (int i = 0; i < n; ++i) {
            const double y = 751 - 700 * (0.6 * std::sin(0.002 * i) + 0.05 * std::sin(2.7 * i));
            if (i == 0)
                area.pset(0, y, area.foreColour());
            else
                area.lineTo(step * i, y, area.foreColour());
        }
        benchmark::DoNotOptimize(area.image().constBits());
    }
}
BENCHMARK(BM_EveryPointTimeTrace)
    ->Arg(1024)
    ->Arg(65536)
    ->ArgName("N")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
