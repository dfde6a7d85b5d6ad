#pragma once
// The analyzer window: the front panel over the engine.

#include <QWidget>

namespace tavo::ui {

class FrmMain : public QWidget {
    Q_OBJECT
  public:
    explicit FrmMain(QWidget* parent = nullptr);
};

} // namespace tavo::ui
