#pragma once
// The input file dialog: mirrors a FileChooser and forwards every click to it.

#include <QDialog>

namespace tavo {
class FileChooser;
}

namespace tavo::ui {

class FrmFile : public QDialog {
    Q_OBJECT
  public:
    FrmFile(FileChooser& chooser, QWidget* parent = nullptr);

  private:
    FileChooser& chooser_;
};

} // namespace tavo::ui
