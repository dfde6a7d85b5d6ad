#pragma once
// A flat push button filled with its back colour (the palette's Button colour), so that a
// toggle's colour shows its state; a thin border keeps it visible on a panel of the same grey.

#include <QPushButton>

namespace tavo::ui {

class FlatButton : public QPushButton {
    Q_OBJECT
  public:
    explicit FlatButton(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavo::ui
