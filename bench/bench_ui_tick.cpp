// One generator tick at N = 1024 with both screens shown, drawn onto two on-screen plotting
// areas at 200 %: the engine alone with the lower picture rasterised, rasterising one screen's
// kept drawing alone, the transform inside the tick, and the window's whole tick (handler and
// mirror; the areas rasterise only when the toolkit paints them).
#include "instrument/analyzer.h"
#include "ui/frm_main.h"
#include "ui/layout_scale.h"
#include "ui/qt_surface.h"
#include "ui/wide_vector_state.h"

#include "qt_benchmark_main.h"

#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using tavo::Analyzer;

// Both generators on, N = 256 · 2^steps, the given method (0 Fast, 1 Normal), a spectrum on
// the upper screen.
void prepare(Analyzer& a, int steps = 2, int method = 0) {
    for (int i = 0; i < steps; ++i) a.cmdPup_click();
    a.cmdmethod_click(method);
    a.cmdgs_click(0);
    a.cmdgs_click(1);
    a.cmdsecond_click();
    a.cmdspec_click(0);
}

void BM_GeneratorTick(benchmark::State& state) {
    tavo::NullHost host;
    const double perUnit = 2.0 / tavo::ui::kUnitsPerPixel;
    tavo::ui::QtSurface lower(perUnit), upper(perUnit);
    Analyzer a(host, lower, upper);
    a.load();
    prepare(a, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        tavo::ui::clearWideVectorState(); // as the window does before every handler
        a.timsmp_timer();
        benchmark::DoNotOptimize(lower.image().constBits());
    }
    state.counters["N"] = a.npoint;
}
BENCHMARK(BM_GeneratorTick)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"steps", "method"})
    ->Unit(benchmark::kMicrosecond);

// The analyzer started and prepared over two on-screen plotting areas at 200 %.
struct Screens200 {
    tavo::NullHost host;
    tavo::ui::QtSurface lower{2.0 / tavo::ui::kUnitsPerPixel},
        upper{2.0 / tavo::ui::kUnitsPerPixel};
    Analyzer a{host, lower, upper};
    Screens200() {
        a.load();
        prepare(a);
    }
};

// Rasterising the drawing one tick left on one screen: 0 the lower (a TIME trace of 1024
// points), 1 the upper (a PWR SP trace of 401 lines).
void BM_RasteriseScreen(benchmark::State& state) {
    Screens200 screens;
    auto& [host, lower, upper, a] = screens;
    for (auto _ : state) {
        state.PauseTiming();
        a.timsmp_timer();
        state.ResumeTiming();
        benchmark::DoNotOptimize((state.range(0) == 0 ? lower : upper).image().constBits());
    }
    state.counters["N"] = a.npoint;
}
BENCHMARK(BM_RasteriseScreen)->Arg(0)->Arg(1)->ArgName("screen")->Unit(benchmark::kMicrosecond);

// The Fast transform and spectra of a frame (analyseframe), alone (0) and right after a
// whole tick whose lower screen was rasterised (1), as in the window: the toolkit's drawing
// must leave the transform its speed.
void BM_TransformInTick(benchmark::State& state) {
    Screens200 screens;
    Analyzer& a = screens.a;
    a.timsmp_timer();
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            a.timsmp_timer();
            benchmark::DoNotOptimize(screens.lower.image().constBits());
            tavo::ui::clearWideVectorState(); // as the window does before every handler
            state.ResumeTiming();
        }
        a.analyseframe();
    }
    state.counters["N"] = a.npoint;
}
BENCHMARK(BM_TransformInTick)->Arg(0)->Arg(1)->ArgName("afterTick")->Unit(benchmark::kMicrosecond);

// The window's tick as the event loop runs it: the handler, the controls mirrored, the labels
// mirrored when a display refresh has passed since they last were (0), or on every tick (1).
void BM_WindowTick(benchmark::State& state) {
    tavo::ui::FrmMain frm(2.0);
    prepare(frm.analyzer());
    frm.sync();
    auto* timer = frm.findChild<QTimer*>("timsmp");
    for (auto _ : state) {
        QMetaObject::invokeMethod(timer, "timeout");
        if (state.range(0) == 1) frm.sync();
        QCoreApplication::processEvents();
    }
    state.counters["N"] = frm.analyzer().npoint;
}
BENCHMARK(BM_WindowTick)->Arg(0)->Arg(1)->ArgName("labelsEveryTick")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
