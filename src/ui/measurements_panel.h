#pragma once
// View ▸ Measurements: a panel beside the form with the readings for ChA, ChB and the pair
// (levels, the fundamental, distortion and noise, the harmonics, phase and delay) over the
// frames of the current average (the last frame alone while averaging is off), read by the
// engine's FrameReadingsFollower, which takes every frame the form analyzes while the panel is
// shown, and shown as readings_text formats them, each with its spread over the frames. The
// measurement band and noise weighting are chosen in the panel. The labels are refreshed ten
// times a second at most.

#include "instrument/readings_follower.h"
#include "measure/calibration.h"
#include "ui/english.h"

#include <QDockWidget>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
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
    // The strongest harmonics of channel ch as shown.
    QString shownHarmonics(int ch) const;
    // The readings the panel shows.
    FrameReadings readings() const { return follower_.readings(); }
    // The measurement band and weighting (the readings start afresh when they change).
    const MeasurementBand& band() const { return follower_.average().band(); }
    void setBand(const MeasurementBand& band);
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
    void follow();
    void bandChosen();

    MainWindow& main_;
    FrmMain& form_;
    QTimer poll_;
    FrameReadingsFollower follower_;
    long long shownRecords_ = -1;
    bool dirty_ = true;
    QLabel* harmonics_[2] = {nullptr, nullptr};
    QComboBox* bandBox_ = nullptr;
    QComboBox* weightingBox_ = nullptr;
    std::vector<QLabel*> channelValues_[2], pairValues_, calibratedValues_[2], fullScaleValues_[2];
    std::array<ChannelCalibration, 2> calibrations_{};
    // The name labels with their definitions, and the language their tooltips are in.
    std::vector<std::pair<QLabel*, QString>> definitions_;
    std::optional<Language> definitionsLanguage_;
};

} // namespace tavo::ui
