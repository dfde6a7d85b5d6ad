#pragma once
// The save dialog: mirrors a SaveChooser and forwards every click to it.

#include "ui/layout_scale.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavo {
class SaveChooser;
}

namespace tavo::ui {

class DirectoryListView;

class Frmoutput : public QDialog {
    Q_OBJECT
  public:
    // zoom scales the dialog's layout and fonts as the main window's are scaled.
    Frmoutput(SaveChooser& chooser, QWidget* parent = nullptr, double zoom = 1);

    // Cancel, Esc and the close box all end here.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Pushes the chooser's state into the widgets, signals blocked so nothing echoes back.
    void sync();

    SaveChooser& chooser_;
    LayoutScale scale_;
    std::array<QCheckBox*, 2> chfra_{};
    std::array<QLineEdit*, 2> txtFileName_{};
    QComboBox* drvFile_ = nullptr;
    DirectoryListView* dirFile_ = nullptr;
    QListWidget* filFile_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace tavo::ui
