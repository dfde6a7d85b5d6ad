#pragma once
// "Sound card…": input device (with its own channel count and rate), sampling rate (saying
// when the server converts it), which device channel feeds ChA and ChB, the volts of a
// full-scale peak on each, and the output device with its volts at full scale.

#include "audio/audio_devices.h"
#include "audio/live_choice.h"

#include <QDialog>
#include <QList>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QDialogButtonBox;

namespace tavo::ui {

class SoundCardDialog : public QDialog {
    Q_OBJECT
  public:
    // Turns a text given in Japanese into the language the window shows.
    using Shown = std::function<QString(const QString&)>;

    // Offers the system's devices, preselecting what choice names (or the defaults).
    SoundCardDialog(const audio::LiveChoice& choice, const Shown& shown, QWidget* parent = nullptr);

    // The choice as the controls show it.
    audio::LiveChoice choice() const;
    // False when the system has no input device (the dialog then says so).
    bool hasDevices() const { return !inputs_.isEmpty(); }

  private:
    // Refills rates and channels for the selected input device.
    void inputChanged();
    // Shows whether the server converts the chosen rate to the device's own.
    void rateChanged();

    QList<audio::AudioDevice> inputs_, outputs_;
    QComboBox* input_ = nullptr;
    QComboBox* rate_ = nullptr;
    QComboBox* channelA_ = nullptr;
    QComboBox* channelB_ = nullptr;
    QDoubleSpinBox* voltsA_ = nullptr;
    QDoubleSpinBox* voltsB_ = nullptr;
    QComboBox* output_ = nullptr;
    QDoubleSpinBox* voltsOut_ = nullptr;
    QLabel* none_ = nullptr;
    QLabel* format_ = nullptr;    // the input device's own channels and rate
    QLabel* resampled_ = nullptr; // shown when the server converts the rate
    QDialogButtonBox* buttons_ = nullptr;
    audio::LiveChoice start_;
    Shown shown_;
};

} // namespace tavo::ui
