#pragma once
// A push button whose lamp beside it shows a state (START and PAUSE: whether the analyzer
// runs). It is checkable, so assistive tools hear that state, but it is drawn as a plain push
// button whatever its checked state: the lamp, not the button, shows it on the panel.

#include <QPushButton>

namespace tavo::ui {

class LampPushButton : public QPushButton {
    Q_OBJECT
  public:
    explicit LampPushButton(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavo::ui
