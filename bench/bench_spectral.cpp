// Speed of the transforms and of one whole frame analysis at every frame length.

#include "support/analyzer_fixture.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using tavo::Analyzer;
using tavo::test::Bench;

// Clicks cmdPup at most three times, stopping once npoint equals points, then picks the window and
// fills both channels up to lastpt with uniform noise from a fixed seed, so each run analyses the
// same data.
void prepare(Analyzer& a, int points, int window) {
    for (int i = 0; i < 3 && a.npoint != points; ++i) a.cmdPup_click();
    a.cmdwin_click(window);
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n <= a.lastpt; ++n) a.wave(n, ch) = u(rng);
}

void BM_dftfast(benchmark::State& state) {
    Bench b;
    prepare(b.a, static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        b.a.dftfast();
        benchmark::DoNotOptimize(b.a.specre.column(0));
        benchmark::ClobberMemory();
    }
}

void BM_dftnormal(benchmark::State& state) {
    Bench b;
    prepare(b.a, static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        b.a.dftnormal();
        benchmark::DoNotOptimize(b.a.specre.column(0));
        benchmark::ClobberMemory();
    }
}

// Second argument: -1 averaging off, 0 "TIME", 1 "pwr sp", 2 "Fourier"; Fast method.
void BM_analyseframe(benchmark::State& state) {
    Bench b;
    Analyzer& a = b.a;
    prepare(a, static_cast<int>(state.range(0)), 1);
    const int mode = static_cast<int>(state.range(1));
    // Averaging is set up with the given mode and a count of 256, then switched on and started.
    if (mode >= 0) {
        a.cmdavgmode_click(mode);
        a.panel.hsavg.setValue(256);
        a.cmdavgon_click();
        a.cmdstart_click();
    }
    for (auto _ : state) {
        // Keep counting without ever completing the average (which would pause the run).
        if (a.avgcount >= 250) a.avgcount = 1;
        a.analyseframe();
        benchmark::DoNotOptimize(a.pwrsp.column(0));
        benchmark::ClobberMemory();
    }
    // A pause after the loop means the average completed, so the times are reported as an error
    // instead of results.
    if (mode >= 0 && a.paused) state.SkipWithError("the average completed and paused");
}

void frameLengths(benchmark::internal::Benchmark* bm) {
    for (int n : {256, 512, 1024}) bm->Arg(n);
}

void frameLengthsAndModes(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"N", "avgmode"});
    // Three lengths times the four modes from -1 to 2 give twelve runs, named N and avgmode in the
    // report.
    for (int n : {256, 512, 1024})
        for (int mode = -1; mode <= 2; ++mode) bm->Args({n, mode});
}

// Each transform runs alone at 256, 512 and 1024 points with window 1.
BENCHMARK(BM_dftfast)->Apply(frameLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dftnormal)->Apply(frameLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_analyseframe)->Apply(frameLengthsAndModes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
