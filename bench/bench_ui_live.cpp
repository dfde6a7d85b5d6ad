// The live source at N = 1024, 48 kHz, both screens drawn:
// - LiveTick: one tick of the live timer in the window (newest frame, analysis, drawing,
//   mirror), which bounds the delay from a sample entering the ring to its frame on screen;
// - CaptureCopy: copying 10 ms of 16-bit stereo device data into the ring, the work the
//   capture side adds (its share of a core is this time over 10 ms);
// - LiveSoak: the real window on a private PulseAudio server fed at real time through its
//   pipe source for TAVO_SOAK_SECONDS (default 60): input lost, the largest delay from
//   arrival in the ring to the frame being drawn, and the process's CPU use.
#include "audio/fifo_streams.h"
#include "audio/live_choice.h"
#include "audio/pulse_server.h"
#include "live/sample_ring.h"
#include "ui/frm_main.h"
#include "ui/live_control.h"

#include "fed_input.h"
#include "qt_benchmark_main.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

using tavo::Analyzer;

void prepare(Analyzer& a) {
    a.cmdPup_click();
    a.cmdPup_click(); // N = 1024
    a.cmdsecond_click();
    a.cmdspec_click(0);
}

std::vector<std::int16_t> tones(std::size_t frames, std::int64_t from) {
    std::vector<std::int16_t> s(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double n = static_cast<double>(from) + static_cast<double>(i);
        s[2 * i] =
            static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265358979 * 1000 * n / 48000));
        s[2 * i + 1] =
            static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * 250 * n / 48000));
    }
    return s;
}

void BM_LiveTick(benchmark::State& state) {
    tavo::ui::FrmMain frm(2.0);
    Analyzer& a = frm.analyzer();
    prepare(a);
    FedInput input;
    frm.act([&] { a.cmdlive_click(input); });
    auto* timer = frm.findChild<QTimer*>("timlive");
    std::int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::int16_t> block = tones(960, written); // 20 ms of input
        input.ring_.write(block.data(), 960, 2, {});
        written += 960;
        state.ResumeTiming();
        QMetaObject::invokeMethod(timer, "timeout");
    }
    state.counters["N"] = a.npoint;
}
BENCHMARK(BM_LiveTick)->Unit(benchmark::kMicrosecond);

void BM_CaptureCopy(benchmark::State& state) {
    tavo::SampleRing ring;
    const std::vector<std::int16_t> block = tones(480, 0); // 10 ms
    for (auto _ : state) ring.write(block.data(), 480, 2, {});
    // The share of a core the capture takes: seconds per block over the block's 10 ms.
    state.counters["core_share"] = benchmark::Counter(
        0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CaptureCopy)->Unit(benchmark::kMicrosecond);

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_LiveSoak(benchmark::State& state) {
    const int seconds = qEnvironmentVariableIsSet("TAVO_SOAK_SECONDS")
                            ? qEnvironmentVariableIntValue("TAVO_SOAK_SECONDS")
                            : 60;
    tavo::test::PulseServer server;
    if (!server.running()) {
        state.SkipWithError("no private sound server");
        return;
    }
    for (auto _ : state) {
        tavo::ui::FrmMain frm(2.0);
        Analyzer& a = frm.analyzer();
        prepare(a);
        tavo::ui::LiveControl live(frm);
        tavo::test::FifoWriter writer(server.inFifo());
        writer.play([](std::int64_t n) {
            return std::pair{0.5 * std::sin(2 * 3.14159265358979 * 1000 * n / 48000.0),
                             0.25 * std::sin(2 * 3.14159265358979 * 250 * n / 48000.0)};
        });
        tavo::audio::LiveChoice choice;
        choice.input = "tavo_in";
        if (!live.startInput(choice)) {
            state.SkipWithError("the pipe source did not open");
            return;
        }
        // When each ring position arrived, as seen from the window thread between events.
        std::vector<std::pair<std::int64_t, qint64>> arrivals;
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        const std::int64_t writer0 = writer.written();
        const std::int64_t ring0 = live.input()->ring().written();
        std::int64_t lastTaken = a.livenext;
        qint64 worst = 0;
        while (clock.elapsed() < seconds * 1000LL) {
            QApplication::processEvents(QEventLoop::AllEvents, 2);
            const std::int64_t w = live.input()->ring().written();
            if (arrivals.empty() || arrivals.back().first != w)
                arrivals.emplace_back(w, clock.elapsed());
            if (a.livenext != lastTaken) {
                lastTaken = a.livenext;
                // The frame ends at livenext - 1 + N; the first poll that saw it written is
                // when it arrived.
                const std::int64_t end = a.livenext - 1 + a.npoint;
                for (auto it = arrivals.rbegin(); it != arrivals.rend(); ++it)
                    if (it->first < end) {
                        if (it != arrivals.rbegin())
                            worst = std::max(worst, clock.elapsed() - std::prev(it)->second);
                        break;
                    }
            }
            QThread::usleep(500);
        }
        const double cpu = cpuSeconds() - cpu0;
        // Input lost: what the writer fed but the ring did not receive, beyond what is still
        // on its way through the pipe and the server (at most a pipe's worth, ~0.35 s).
        const std::int64_t fed = writer.written() - writer0;
        const std::int64_t got = live.input()->ring().written() - ring0;
        state.counters["fed_frames"] = static_cast<double>(fed);
        state.counters["ring_frames"] = static_cast<double>(got);
        state.counters["lost_beyond_pipe"] =
            static_cast<double>(std::max<std::int64_t>(0, fed - got - 16384));
        state.counters["device_lost"] = static_cast<double>(live.input()->lost());
        state.counters["max_delay_ms"] = static_cast<double>(worst);
        state.counters["process_cpu_percent"] = 100 * cpu / seconds;
        live.releaseDevices();
    }
}
BENCHMARK(BM_LiveSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
