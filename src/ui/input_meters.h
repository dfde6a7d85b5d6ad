#pragma once
// The live input's level meters in the window's status bar: per channel a bar of the RMS and a
// mark at the peak from −60 to 0 dBFS, the peak's number and a CLIP lamp. Shown while the live
// input is the source; the engine's InputMeter reads the levels after every tick.

#include "live/input_meter.h"

#include <QWidget>

class QStatusBar;

namespace tavo::ui {

class FrmMain;

class InputMeters : public QWidget {
    Q_OBJECT
  public:
    // In bar, which is shown only while the meters are.
    InputMeters(FrmMain& form, QStatusBar* bar);
    const InputMeter& meter() const { return meter_; }
    // The peak's number beside channel ch's bar, as drawn: " -1.0 dBFS".
    QString peakText(int ch) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();

    FrmMain& form_;
    QStatusBar* bar_;
    InputMeter meter_;
    const void* input_ = nullptr; // the input the meter reads, to start afresh on another
};

} // namespace tavo::ui
