#pragma once
// The window with the sound card for the sound tests, on the process's private server.

#include "fifo_streams.h"
#include "live/live_messages.h"
#include "pulse_server.h"
#include "ui/frm_main.h"
#include "ui/live_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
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

class LiveWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(server(), nullptr);
        ASSERT_TRUE(server()->running()) << "no private sound server in " << server()->dir();
    }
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
