#pragma once
// The save dialog: mirrors a SaveChooser and forwards every click to it.

#include <QDialog>

namespace tavo {
class SaveChooser;
}

namespace tavo::ui {

class Frmoutput : public QDialog {
    Q_OBJECT
  public:
    Frmoutput(SaveChooser& chooser, QWidget* parent = nullptr);

  private:
    SaveChooser& chooser_;
};

} // namespace tavo::ui
