// Long frames: the FFT method's frame analysis against its peer in the same run (two bare
// FFTW real transforms of the same length, the least any two-channel analysis must do), the
// FFT method against Fast at 1024 points, and the cost of switching to a long frame counted
// in frame analyses at that length.

#include "support/analyzer_fixture.h"

#include "two_transforms.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

using tavo::Analyzer;
using tavo::test::Bench;
using Clock = std::chrono::steady_clock;

void fillNoise(Analyzer& a) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n <= a.lastpt; ++n) a.wave(n, ch) = u(rng);
}

// One FFT frame analysis (both channels windowed and transformed, spectra, power and cross
// spectra); the counter is its time over that of two bare transforms, timed alternately.
void BM_FftFrameOverTwoTransforms(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench b;
    Analyzer& a = b.a;
    a.setframelength(n);
    a.setmethod("FFT");
    a.cmdwin_click(1);
    fillNoise(a);
    TwoTransforms peer(n);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.analyseframe();
        benchmark::DoNotOptimize(a.pwrsp.column(0));
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        peer.run();
        const auto t2 = Clock::now();
        ours += secondsOf(t1 - t0);
        theirs += secondsOf(t2 - t1);
    }
    state.counters["frame_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_two_transforms"] = ours / theirs;
}

// Fast over FFT at the same frame: how many times faster the FFT method is.
void BM_FastOverFft(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench fast, fft;
    for (Bench* b : {&fast, &fft}) {
        b->a.setframelength(n);
        b->a.cmdwin_click(1);
        fillNoise(b->a);
    }
    fft.a.setmethod("FFT");
    double tFast = 0, tFft = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fast.a.analyseframe();
        benchmark::DoNotOptimize(fast.a.pwrsp.column(0));
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        fft.a.analyseframe();
        benchmark::DoNotOptimize(fft.a.pwrsp.column(0));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        tFast += secondsOf(t1 - t0);
        tFft += secondsOf(t2 - t1);
    }
    state.counters["fast_over_fft"] = tFast / tFft;
}

// Switching from 256 points to n (the Analysis menu's step: arrays, window, plan) in frame
// analyses at n.
void BM_SwitchInFrameAnalyses(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench b;
    Analyzer& a = b.a;
    a.setframelength(n);
    fillNoise(a);
    const int frames = 20;
    const auto f0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        a.analyseframe();
        benchmark::ClobberMemory();
    }
    const double frame = secondsOf(Clock::now() - f0) / frames;
    double switching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.setframelength(256);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        a.setframelength(n);
        benchmark::ClobberMemory();
        switching += secondsOf(Clock::now() - t0);
    }
    state.counters["switch_in_frames"] =
        switching / static_cast<double>(state.iterations()) / frame;
}

BENCHMARK(BM_FftFrameOverTwoTransforms)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(65536)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastOverFft)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchInFrameAnalyses)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
