#pragma once
// Finding and compensating ChB's delay after ChA, beside the live input's meters in the status
// bar: a button that finds the delay (and offers to take it out) and the readout of the
// compensation while one is on. The status bar is shown while the live input is the source or
// a compensation is on. The engine finds the delay and applies the compensation.

#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;

namespace tavo::ui {

class FrmMain;
class MainWindow;

class DelayControls : public QWidget {
    Q_OBJECT
  public:
    DelayControls(MainWindow& window, FrmMain& form, QStatusBar* bar);

    // Finds the delay in what the source holds and offers to compensate it.
    void findDelay();
    // Asks for the delay to compensate, in ms (0 for none).
    void askCompensation();
    // Sets the compensation (ms of ChB's delay after ChA; 0 turns it off).
    void compensate(double ms);
    // The readout in the window's language (the button's text the window sets).
    void showTexts();

  private:
    void follow();

    MainWindow& window_;
    FrmMain& form_;
    QStatusBar* bar_;
    QPushButton* find_;
    QLabel* readout_;
};

} // namespace tavo::ui
