#pragma once
// Answers the modal dialogs and message boxes that a handler opens, one scripted step per
// window as it appears, so that a test can look at the screen while the handler waits.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace tavo::ui::test {

class ModalScript {
  public:
    using Step = std::function<void(QWidget& modal)>;

    // Each step gets the next modal window that opens and must close it; windows beyond the
    // steps are rejected and counted in extra().
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
        timer_.start();
    }

    std::size_t done() const { return next_; }
    int extra() const { return extra_; }

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("scripted").toBool()) return;
        modal->setProperty("scripted", true);
        if (next_ < steps_.size()) {
            steps_[next_++](*modal);
            return;
        }
        ++extra_;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int extra_ = 0;
    QTimer timer_;
};

// Closes a dialog by its close box (the window manager's close request).
inline void closeBox(QWidget& window) {
    window.close();
}

} // namespace tavo::ui::test
