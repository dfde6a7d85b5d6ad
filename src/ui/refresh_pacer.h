#pragma once
// Runs a piece of screen work at most once per display refresh. Work asked for when the last
// run lies a refresh interval back or more runs at once; asked for sooner, it runs once at the
// next refresh, however often it was asked meanwhile. What changes faster than the display
// shows is thus brought to the screen once per refresh, and always in its last state.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace tavo::ui {

class RefreshPacer : public QObject {
  public:
    // When the interval counts from: the work running, or the caller telling (ran()) that its
    // effect came, for work that only asks for something to happen later (a repaint).
    enum class Clock { Work, Told };
    // shownOn: the widget whose screen gives the refresh rate.
    RefreshPacer(QWidget* shownOn, std::function<void()> work, Clock clock = Clock::Work);

    // Runs the work now or at the next refresh (see above).
    void ask();
    // Runs the work now; a run waiting for the next refresh is dropped.
    void runNow();
    // The work took effect now (Clock::Told).
    void ran() { last_.start(); }
    bool waiting() const { return due_.isActive(); }
    // The interval between runs, milliseconds: the display's refresh interval unless set.
    qint64 intervalMs() const;
    void setIntervalMs(qint64 ms) { intervalMs_ = ms; }

  private:
    void run();

    QWidget* shownOn_;
    std::function<void()> work_;
    Clock clock_;
    QElapsedTimer last_;
    QTimer due_;
    qint64 intervalMs_ = 0; // 0: from the display
};

} // namespace tavo::ui
