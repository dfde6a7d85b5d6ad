// Frames per second of the batch program's analysis step (window, transform, spectra and
// "pwr sp" averaging of one frame) for the window's two methods and the FFT method.

#include "cli/analyzer_engine.h"
#include "cli/fft_engine.h"
#include "cli/frame_averager.h"
#include "support/analyzer_fixture.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tavo::cli;
using tavo::test::Bench;

void fill(BatchEngine& e, long long n) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int ch = 0; ch < 2; ++ch)
        for (long long i = 0; i < n; ++i) e.wave(ch)[i] = u(rng);
}

void run(benchmark::State& state, BatchEngine& e, long long n) {
    FrameAverager averager(AverageMode::Power, n, FftEngine::linesFor(n), 8);
    for (auto _ : state) {
        state.PauseTiming();
        fill(e, n);
        state.ResumeTiming();
        averager.analyze(e);
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_batch_window_method(benchmark::State& state) {
    Bench b;
    while (b.a.npoint != state.range(0)) b.a.cmdPup_click();
    b.a.cmdmethod_click(static_cast<int>(state.range(1)));
    b.a.cmdwin_click(1);
    AnalyzerEngine e(b.a);
    run(state, e, state.range(0));
}

void BM_batch_fft(benchmark::State& state) {
    tavo::cli::Options o;
    o.n = state.range(0);
    o.window = 1;
    FftEngine e(o, {"XFER", 2, "XFER", "MAG", 1, 1});
    run(state, e, state.range(0));
}

} // namespace

// Second argument: 0 Fast, 1 Normal.
BENCHMARK(BM_batch_window_method)->ArgsProduct({{256, 1024}, {0, 1}});
BENCHMARK(BM_batch_fft)->Arg(256)->Arg(1024)->Arg(8192)->Arg(65536);

BENCHMARK_MAIN();
