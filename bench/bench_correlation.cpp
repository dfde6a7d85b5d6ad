// Cost of the correlations and the Nyquist plot, which run on every redraw of a screen that
// shows them, at each frame size.
#include "support/analyzer_fixture.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// An analyzer at frame size step 0, 1 or 2 with random spectra in both channels.
struct Loaded {
    tavo::test::Bench bench;
    explicit Loaded(int steps) {
        for (int i = 0; i < steps; ++i) bench.a.cmdPup_click();
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> u(-1, 1);
        tavo::Analyzer& a = bench.a;
        for (int k = 0; k <= a.nline; ++k) {
            a.pwrsp(k, 0) = u(rng) + 1.5;
            a.pwrsp(k, 1) = u(rng) + 1.5;
            a.crsre(k) = u(rng);
            a.crsim(k) = u(rng);
        }
    }
};

void BM_autocorr(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        l.bench.a.autocorr(0);
        benchmark::DoNotOptimize(l.bench.a.corrbuf.column(0));
    }
}
BENCHMARK(BM_autocorr)->DenseRange(0, 2);

void BM_crosscorr(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        l.bench.a.crosscorr(0);
        benchmark::DoNotOptimize(l.bench.a.pwrsum);
    }
}
BENCHMARK(BM_crosscorr)->DenseRange(0, 2);

void BM_nyquistplot(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        l.bench.a.nyquistplot(0);
        benchmark::DoNotOptimize(l.bench.a.ploty2.ubound0());
    }
}
BENCHMARK(BM_nyquistplot)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
