#pragma once
// The input file dialog: mirrors a FileChooser and forwards every click to it.

#include "ui/layout_scale.h"

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavo {
class FileChooser;
}

namespace tavo::ui {

class DirectoryListView;

class FrmFile : public QDialog {
    Q_OBJECT
  public:
    // zoom scales the dialog's layout and fonts as the main window's are scaled.
    FrmFile(FileChooser& chooser, QWidget* parent = nullptr, double zoom = 1);

    // Esc and the close box run the chooser's Cancel.
    void reject() override;
    // The captions of the text option ("ASCII") and the other-sound-files option, in the
    // window's language.
    void setTypeCaptions(const QString& text, const QString& sound);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Pushes the chooser's state into the widgets, signals blocked.
    void sync();
    // After a forwarded action: mirror the chooser and close when it has closed.
    void after();

    FileChooser& chooser_;
    LayoutScale scale_;
    std::array<QFrame*, 3> ledch_{};
    std::array<QPushButton*, 3> cmdch_{};
    std::array<QLineEdit*, 3> txtFileName_{};
    QComboBox* drvFile_ = nullptr;
    DirectoryListView* dirFile_ = nullptr;
    QListWidget* filFile_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QRadioButton* optascii_ = nullptr;
    QRadioButton* optwave_ = nullptr;
    QRadioButton* optsound_ = nullptr;
};

} // namespace tavo::ui
