#pragma once
// View ▸ Measurements: a panel beside the form with the readings of the current frame for ChA,
// ChB and the pair (levels, the fundamental, distortion and noise, phase and delay), read by
// the engine's readFrame and shown as readings_text formats them. It looks for a new frame ten
// times a second while shown.

#include "measure/calibration.h"
#include "ui/english.h"

#include <QDockWidget>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace tavo::ui {

class FrmMain;
class MainWindow;

class MeasurementsPanel : public QDockWidget {
    Q_OBJECT
  public:
    MeasurementsPanel(MainWindow& main, FrmMain& form);

    // Reads the analyzer's current frame now and shows it.
    void refresh();
    // The texts shown for ChA (column 0), ChB (1) or the pair (2), row by row, and the
    // channels' calibrated ones.
    QStringList shownTexts(int column) const;
    QStringList shownCalibrated(int ch) const;
    QStringList shownFullScale(int ch) const;
    // What each channel's volts stand for.
    const std::array<ChannelCalibration, 2>& calibrations() const { return calibrations_; }
    void setCalibrations(const std::array<ChannelCalibration, 2>& calibrations);
    // Opens "Calibration…"; the panel takes what the user accepts.
    void calibrate();

  signals:
    // The user accepted other calibrations (to be remembered).
    void calibrationsChosen();

  private:
    void makeRoom();

    MainWindow& main_;
    FrmMain& form_;
    QTimer poll_;
    std::uint64_t shownFrame_ = ~std::uint64_t{0};
    std::vector<QLabel*> channelValues_[2], pairValues_, calibratedValues_[2], fullScaleValues_[2];
    std::array<ChannelCalibration, 2> calibrations_{};
    // The name labels with their definitions, and the language their tooltips are in.
    std::vector<std::pair<QLabel*, QString>> definitions_;
    std::optional<Language> definitionsLanguage_;
};

} // namespace tavo::ui
