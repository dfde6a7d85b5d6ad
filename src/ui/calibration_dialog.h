#pragma once
// "Calibration…" of the Measurements panel: for each channel the unit its volts stand for and
// the sensor's sensitivity in mV per unit, typed or set from a reference of known level
// (a 94 dB SPL calibrator on a microphone, say) that the channel reads now.

#include "measure/calibration.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace tavo::ui {

class MainWindow;

class CalibrationDialog : public QDialog {
    Q_OBJECT
  public:
    // fundamental(ch) gives the volts RMS of the fundamental channel ch reads now, if any.
    CalibrationDialog(MainWindow& main, std::array<ChannelCalibration, 2> calibrations,
                      std::function<std::optional<double>(int ch)> fundamental);

    const std::array<ChannelCalibration, 2>& calibrations() const { return calibrations_; }
    // Sets the chosen channel's sensitivity from its fundamental taken as the reference level
    // in the box; false (with the reason in the dialog) when the channel reads no fundamental.
    bool calibrateFromReference();
    void chooseChannel(int ch);
    void chooseUnit(CalibratedUnit unit);
    void setReference(double value);
    double sensitivityMillivolts() const;
    QString status() const;

  private:
    void showChannel();
    void keepChannel();

    MainWindow& main_;
    std::array<ChannelCalibration, 2> calibrations_;
    std::function<std::optional<double>(int ch)> fundamental_;
    int channel_ = 0;
    QComboBox* channelBox_ = nullptr;
    QComboBox* unitBox_ = nullptr;
    QDoubleSpinBox* sensitivityBox_ = nullptr;
    QDoubleSpinBox* referenceBox_ = nullptr;
    QLabel* referenceUnit_ = nullptr;
    QLabel* sensitivityUnit_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tavo::ui
