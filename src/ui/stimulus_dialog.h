#pragma once
// Output ▸ Stimulus…: white noise, pink noise or a logarithmic sweep (start and end frequency,
// duration, repeat) at an RMS or peak level in volts, on the left, right or both outputs,
// played beside the generators.

#include "live/stimulus_player.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace tavo::ui {

class StimulusDialog : public QDialog {
    Q_OBJECT
  public:
    // Turns a text given in Japanese into the language the window shows.
    using Shown = std::function<QString(const QString&)>;

    StimulusDialog(const StimulusOutput& now, const Shown& shown, QWidget* parent = nullptr);
    // The stimulus as the controls show it.
    StimulusOutput stimulus() const;

  private:
    // The sweep's controls are in use for a sweep only.
    void kindChanged();

    QComboBox* kind_ = nullptr;
    QComboBox* levelKind_ = nullptr;
    QDoubleSpinBox* volts_ = nullptr;
    QDoubleSpinBox* start_ = nullptr;
    QDoubleSpinBox* end_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
    QCheckBox* repeat_ = nullptr;
    QComboBox* side_ = nullptr;
    StimulusOutput now_;
};

} // namespace tavo::ui
