// The Measurements panel's readings of both channels and the pair against their peer in the
// same run, the frame's analysis (both channels windowed and transformed, power and cross
// spectra), timed alternately: a 997 Hz sine with two harmonics in noise on both channels,
// HANI, analyzed by the FFT method and, where N allows it, by the window's default method
// ("Fast"); the counter is the readings' time over the analysis'. And the live input's meters'
// look after a tick.
#include "instrument/readings_follower.h"
#include "live/input_meter.h"
#include "live/ring_input.h"
#include "support/analyzer_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

using tavo::Analyzer;
using tavo::test::Bench;
using Clock = std::chrono::steady_clock;

void BM_ReadingsOverAnalysis(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const char* method = state.range(1) == 0 ? "FFT" : "Fast";
    state.SetLabel(method);
    Bench b;
    Analyzer& a = b.a;
    a.setframelength(n);
    a.setmethod(method);
    a.rectime = n / 48000.0;
    a.settiming();
    a.cmdwin_click(1);
    std::mt19937 rng(1);
    std::normal_distribution<double> g(0, 1e-4);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i) {
            const double t = i / 48000.0;
            a.wave(i, ch) = std::sin(2 * M_PI * 997 * t) + 0.01 * std::sin(2 * M_PI * 1994 * t) +
                            0.005 * std::sin(2 * M_PI * 2991 * t) + g(rng);
        }
    a.analyseframe();
    tavo::FrameReadingsFollower follower;
    double readings = 0, analysis = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.analyseframe();
        const auto t1 = Clock::now();
        follower.follow(a);
        benchmark::DoNotOptimize(follower.readings());
        const auto t2 = Clock::now();
        analysis += std::chrono::duration<double>(t1 - t0).count();
        readings += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["readings_us"] = readings / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_analysis"] = readings / analysis;
}
BENCHMARK(BM_ReadingsOverAnalysis)
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({65536, 0})
    ->Unit(benchmark::kMicrosecond);

// The live input's meters: one look after a tick of the live timer (10 ms of two channels at
// 48 kHz); the counter is its share of a core at 100 looks a second.
void BM_InputMeterTick(benchmark::State& state) {
    tavo::test::RingInput input(48000, std::size_t{1} << 18);
    tavo::InputMeter meter;
    input.feed(48000, input.sine(1000, 0.5), input.sine(300, 0.25));
    meter.update(input);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        input.feed(480, input.sine(1000, 0.5), input.sine(300, 0.25));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        meter.update(input);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["core_share_at_100_per_s"] =
        seconds / static_cast<double>(state.iterations()) * 100;
}
BENCHMARK(BM_InputMeterTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
