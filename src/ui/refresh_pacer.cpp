/*
 * Paces the work with one single-shot timer: ask() either runs it at once or arms the timer for
 * what is left of the interval, and a pending timer swallows further asks. Under Clock::Work,
 * run() restarts the interval clock itself.
 */
#include "ui/refresh_pacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tavo::ui {

RefreshPacer::RefreshPacer(QWidget* shownOn, std::function<void()> work, Clock clock)
    : shownOn_(shownOn), work_(std::move(work)), clock_(clock) {
    due_.setSingleShot(true);
    connect(&due_, &QTimer::timeout, this, [this] { run(); });
}

void RefreshPacer::ask() {
    if (due_.isActive()) return;
    const qint64 interval = intervalMs();
    // With no run yet, since equals the interval, so the first ask runs at once.
    const qint64 since = last_.isValid() ? last_.elapsed() : interval;
    if (since >= interval)
        run();
    else
        due_.start(static_cast<int>(interval - since));
}

void RefreshPacer::runNow() {
    due_.stop();
    run();
}

void RefreshPacer::run() {
    if (clock_ == Clock::Work) last_.start();
    work_();
}

qint64 RefreshPacer::intervalMs() const {
    if (intervalMs_ > 0) return intervalMs_;
    const QScreen* s = shownOn_ != nullptr ? shownOn_->screen() : nullptr;
    // No screen, or a rate of 1 Hz or less, falls back to 60 Hz: 1000/60 gives 16 ms.
    const double hz = s != nullptr && s->refreshRate() > 1 ? s->refreshRate() : 60.0;
    return std::max<qint64>(1, static_cast<qint64>(1000.0 / hz));
}

} // namespace tavo::ui
