// Frames per second of the batch program's analysis step (window, transform, spectra and
// "pwr sp" averaging of one frame) for the window's two methods and the FFT method; and what
// setting up an analysis costs: the frame kernel that tavo-analyze and Python set up now,
// against the analyzer they set up before for the window's methods (built, loaded, its panel
// set as a user would set it).

#include "cli/engine_setup.h"
#include "cli/frame_averager.h"
#include "cli/frame_engine.h"
#include "support/analyzer_fixture.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tavo::cli;

void fill(BatchEngine& e, long long n) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int ch = 0; ch < 2; ++ch)
        for (long long i = 0; i < n; ++i) e.wave(ch)[i] = u(rng);
}

void run(benchmark::State& state, BatchEngine& e, long long n) {
    FrameAverager averager(AverageMode::Power, n, FrameEngine::linesFor(n), 8);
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
    tavo::cli::Options o;
    o.n = state.range(0);
    o.method = state.range(1) == 0 ? Method::Fast : Method::Normal;
    o.window = 1;
    FrameEngine e(o, {"XFER", 2, "XFER", "MAG", 1, 1});
    run(state, e, state.range(0));
}

void BM_batch_fft(benchmark::State& state) {
    tavo::cli::Options o;
    o.n = state.range(0);
    o.method = Method::Fft;
    o.window = 1;
    FrameEngine e(o, {"XFER", 2, "XFER", "MAG", 1, 1});
    run(state, e, state.range(0));
}

tavo::cli::Options setupOptions(long long n) {
    tavo::cli::Options o;
    o.n = n;
    o.method = Method::Fast;
    o.window = 1;
    o.mode = "XFER";
    o.ch = 2;
    return o;
}

void BM_setup_frame_engine(benchmark::State& state) {
    const tavo::cli::Options o = setupOptions(state.range(0));
    for (auto _ : state) {
        FrameEngine e(o, {"XFER", 2, "XFER", "MAG", 1, 1});
        benchmark::DoNotOptimize(e.window());
    }
}

void BM_setup_analyzer(benchmark::State& state) {
    const tavo::cli::Options o = setupOptions(state.range(0));
    for (auto _ : state) {
        tavo::test::Bench b;
        setUpAnalyzer(b.a, o, 48000);
        benchmark::DoNotOptimize(b.a.wintab.column(0));
    }
}

} // namespace

BENCHMARK(BM_setup_frame_engine)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_setup_analyzer)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
// Second argument: 0 Fast, 1 Normal.
BENCHMARK(BM_batch_window_method)->ArgsProduct({{256, 1024}, {0, 1}});
BENCHMARK(BM_batch_fft)->Arg(256)->Arg(1024)->Arg(8192)->Arg(65536);

BENCHMARK_MAIN();
