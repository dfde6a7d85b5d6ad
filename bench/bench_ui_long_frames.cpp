// Long frames in the window:
// - LongWindowTick: one generator tick of the window at N (both generators, TIME and SPEC
//   screens drawn with the envelope, the panel mirrored, the event loop run), timed
//   alternately with its peer, two bare FFTW transforms of N points; the counter is the ratio;
// - LongLiveTick: one tick of the live timer at 48 kHz and N, both screens drawn; at 100
//   frames a second its share of a core is the tick's time × 100.
#include "instrument/analyzer.h"
#include "live/audio_input.h"
#include "live/sample_ring.h"
#include "ui/frm_main.h"

#include "fed_input.h"
#include "qt_benchmark_main.h"
#include "two_transforms.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using tavo::Analyzer;
using Clock = std::chrono::steady_clock;

void BM_LongWindowTick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tavo::ui::FrmMain frm(2.0);
    Analyzer& a = frm.analyzer();
    frm.act([&] {
        a.setframelength(n);
        a.setmethod("FFT");
        a.cmdgs_click(0);
        a.cmdgs_click(1);
        a.cmdsecond_click();
        a.cmdspec_click(0);
    });
    frm.sync();
    auto* timer = frm.findChild<QTimer*>("timsmp");
    TwoTransforms peer(n);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        peer.run();
        const auto t2 = Clock::now();
        ours += secondsOf(t1 - t0);
        theirs += secondsOf(t2 - t1);
    }
    state.counters["tick_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_two_transforms"] = ours / theirs;
}
BENCHMARK(BM_LongWindowTick)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_LongLiveTick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tavo::ui::FrmMain frm(2.0);
    Analyzer& a = frm.analyzer();
    FedInput input;
    frm.act([&] {
        a.setframelength(n);
        a.cmdsecond_click();
        a.cmdspec_click(0);
        a.cmdlive_click(input);
    });
    auto* timer = frm.findChild<QTimer*>("timlive");
    std::vector<std::int16_t> block(2 * 480);
    std::int64_t written = 0;
    double ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 10 ms of two tones, the input of one frame at 100 frames a second.
        for (std::size_t i = 0; i < 480; ++i, ++written) {
            const double t = static_cast<double>(written) / 48000;
            block[2 * i] = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 1000 * t));
            block[2 * i + 1] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 40 * t));
        }
        input.ring_.write(block.data(), 480, 2, {});
        state.ResumeTiming();
        const auto t0 = Clock::now();
        QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::processEvents();
        ticks += secondsOf(Clock::now() - t0);
    }
    state.counters["core_share_at_100_fps"] = ticks / static_cast<double>(state.iterations()) * 100;
}
BENCHMARK(BM_LongLiveTick)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
