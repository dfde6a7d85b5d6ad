#pragma once
// The help window: a small modeless tool window with one yellow label holding the help text.

#include "ui/layout_scale.h"

#include <QLabel>
#include <QWidget>

namespace tavo::ui {

class Frmhelp : public QWidget {
    Q_OBJECT
  public:
    Frmhelp(const LayoutScale& scale, QWidget* parent = nullptr);

    // Replaces the text and shows the window without taking the focus from the main window.
    void showText(const QString& text);
    QLabel* lblhelp() const { return lblhelp_; }

  private:
    QLabel* lblhelp_;
};

} // namespace tavo::ui
