#pragma once
// The user's input while the analyzer is busy: while installed on the application it keeps
// every key press, click, drop and close from reaching the window, whose handler is still
// running, and notes whether Esc was pressed.

#include <QObject>

namespace tavo::ui {

class BusyInput : public QObject {
  public:
    bool escPressed() const { return escPressed_; }
    void reset() { escPressed_ = false; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool escPressed_ = false;
};

} // namespace tavo::ui
