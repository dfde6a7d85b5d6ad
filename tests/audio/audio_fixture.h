#pragma once
// The window with the sound card for the sound tests, on the process's private server.

#include "fifo_streams.h"
#include "live/live_messages.h"
#include "pulse_server.h"
#include "ui/frm_main.h"
#include "ui/live_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavo::test {

// The process's server; null in a child that runs without one.
PulseServer* server();
// True in a child process started for the named scenario.
bool childScenario(const char* name);

// Processes events until ok() holds or ms milliseconds have passed; ok()'s last answer.
inline bool waitFor(const std::function<bool()>& ok, int ms) {
    QElapsedTimer t;
    t.start();
    while (!ok()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// White noise (0.3 full scale) on the left; on the right the same noise through
// y[n] = 0.2 x[n] + 0.3 x[n-1] + 0.5 y[n-1].
inline FrameSource filteredNoise() {
    struct State {
        std::uint64_t seed = 12345;
        double xPrev = 0, yPrev = 0;
    };
    return [s = std::make_shared<State>()](std::int64_t) {
        s->seed = s->seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double x = 0.3 * (static_cast<double>(s->seed >> 11) / 9007199254740992.0 * 2 - 1);
        const double y = 0.2 * x + 0.3 * s->xPrev + 0.5 * s->yPrev;
        s->xPrev = x;
        s->yPrev = y;
        return std::pair{x, y};
    };
}

// The spectrum line with the largest power on channel ch.
inline int peakLineOf(const Analyzer& a, int ch = 0) {
    int best = 1;
    for (int k = 1; k <= a.nline; ++k)
        if (a.pwrsp(k, ch) > a.pwrsp(best, ch)) best = k;
    return best;
}

inline void runEvents(int ms) {
    waitFor([] { return false; }, ms);
}

// Closes every message box that opens, keeping its text; a box is read once it has been open
// for readAfterMs milliseconds, as a user would read it.
class MessageCatcher {
  public:
    explicit MessageCatcher(int readAfterMs = 0) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, readAfterMs] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (box != seen_) {
                seen_ = box;
                open_.start();
            }
            if (open_.elapsed() < readAfterMs) return;
            texts.push_back(box->text().toStdString());
            seen_ = nullptr;
            box->accept();
        });
        timer_.start();
    }
    std::vector<std::string> texts;

  private:
    QTimer timer_;
    QMessageBox* seen_ = nullptr;
    QElapsedTimer open_;
};

class LiveWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(server(), nullptr);
        ASSERT_TRUE(server()->running()) << "no private sound server in " << server()->dir();
    }
    // The devices close while the window is whole, as when it is closed.
    void TearDown() override { live.releaseDevices(); }
    // The pipe source at 48 kHz with the default mapping and scale.
    static audio::LiveChoice pipeChoice() {
        audio::LiveChoice c;
        c.input = "tavo_in";
        c.output = "tavo_out";
        c.rate = 48000;
        return c;
    }

    ui::FrmMain frm{1.5};
    Analyzer& a = frm.analyzer();
    ui::LiveControl live{frm};
};

} // namespace tavo::test
