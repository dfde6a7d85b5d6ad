#pragma once
// The main window's central area: the front panel on a plain background. In a window of its
// own size the form stands at the zoom the user chose; in a larger window (dragged larger,
// maximised, full screen) it takes the largest zoom, steps or not, at which it fits whole,
// keeping its proportions, centred on the background.

#include <QWidget>

namespace tavo::ui {

class FrmMain;

class FormStage : public QWidget {
    Q_OBJECT
  public:
    // Holds the form at its present zoom as the chosen one.
    explicit FormStage(FrmMain& form, QWidget* parent = nullptr);

    // The zoom the user chose: the form's size when the window is its own size, and the
    // least the stage asks of the window while it is not free.
    void setChosenZoom(double zoom);
    double chosenZoom() const { return chosen_; }
    // Free (a maximised or full-screen window): the window's size alone decides the zoom,
    // which may then be smaller than the chosen one.
    void setFree(bool free);
    bool free() const { return free_; }
    // The form's size at the chosen zoom.
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The form at the zoom this size gives it, centred.
    void fit();
    // Asks the window for room for the form at the chosen zoom (or the smallest step, free).
    void askRoom();

    FrmMain& form_;
    double chosen_;
    bool free_ = false;
};

} // namespace tavo::ui
