// A live tick of the window while measuring a system, against the same tick without the
// measuring aids, timed alternately in the same run: N = 16384 at 48 kHz, 10 ms of noise a
// tick (ChB the same noise 1 ms later), both screens XFER. The measuring window compensates
// the delay (1 ms), smooths over 1/3 octave and shows the group delay on one screen and the
// smoothed magnitude on the other; the plain one shows the phase and the magnitude. The
// counter is what the aids add to a tick, as a share of the plain tick; the argument says which
// aids are on.
#include "instrument/analyzer.h"
#include "ui/frm_main.h"

#include "fed_input.h"
#include "qt_benchmark_main.h"
#include "two_transforms.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using tavo::Analyzer;
using Clock = std::chrono::steady_clock;

constexpr int kCompensation = 1, kSmoothing = 2, kGroupDelay = 4;

struct LiveWindow {
    tavo::ui::FrmMain frm{2.0};
    FedInput input;
    QTimer* timer = nullptr;

    // aids: kCompensation | kSmoothing | kGroupDelay.
    explicit LiveWindow(int aids) {
        Analyzer& a = frm.analyzer();
        frm.act([&] {
            a.setframelength(16384);
            a.cmdwin_click(1);
            a.cmdlive_click(input);
            a.cmdxfer_click();
            a.cmdspect_click(1);
            a.cmdsecond_click();
            a.cmdxfer_click();
            if (aids & kCompensation) a.setdelaycomp(1.0);
            if (aids & kSmoothing) a.setsmoothing(3);
            a.actscreen = 0;
            if (aids & kGroupDelay) a.setxferview("GROUPDELAY");
        });
        frm.sync();
        timer = frm.findChild<QTimer*>("timlive");
    }
    double tick() {
        const auto t0 = Clock::now();
        QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::processEvents();
        return secondsOf(Clock::now() - t0);
    }
};

void BM_MeasuringLiveTick(benchmark::State& state) {
    LiveWindow plain(0), measuring(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0, 4000);
    std::vector<double> history(48, 0.0);
    std::vector<std::int16_t> block(2 * 480);
    auto feed = [&] {
        for (std::size_t i = 0; i < 480; ++i) {
            const double x = noise(rng);
            history.push_back(x);
            block[2 * i] = static_cast<std::int16_t>(x);
            block[2 * i + 1] = static_cast<std::int16_t>(history[history.size() - 49]);
        }
        history.erase(history.begin(), history.end() - 48);
        plain.input.ring_.write(block.data(), 480, 2, {});
        measuring.input.ring_.write(block.data(), 480, 2, {});
    };
    // A full frame first, so every timed tick analyzes one.
    for (int i = 0; i < 40; ++i) feed();
    double without = 0, with = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feed();
        state.ResumeTiming();
        without += plain.tick();
        with += measuring.tick();
    }
    state.counters["plain_tick_us"] = without / static_cast<double>(state.iterations()) * 1e6;
    state.counters["measuring_tick_us"] = with / static_cast<double>(state.iterations()) * 1e6;
    state.counters["added_share"] = with / without - 1;
}
// All three aids, then each alone.
BENCHMARK(BM_MeasuringLiveTick)
    ->Arg(kCompensation | kSmoothing | kGroupDelay)
    ->Arg(kCompensation)
    ->Arg(kSmoothing)
    ->Arg(kGroupDelay)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
