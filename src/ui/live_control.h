#pragma once
// The sound card beside the front panel: opens the input that feeds the live source and the
// output that plays the generators, keeps the output following the generator panel, and
// reports devices that fail. The engine sees only AudioInput; decisions stay in the engine.

#include "audio/live_choice.h"
#include "audio/pulse_audio_input.h"
#include "audio/pulse_audio_output.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace tavo::ui {

class FrmMain;

class LiveControl : public QObject {
    Q_OBJECT
  public:
    LiveControl(FrmMain& form, QObject* parent = nullptr);
    ~LiveControl() override;

    // Opens the chosen input and makes it the source; false, with a message, when it cannot
    // (a name no device has is answered with the names there are).
    bool startInput(const audio::LiveChoice& choice);
    // Plays the generators on the chosen output; false, with a message, when it cannot.
    bool startOutput(const audio::LiveChoice& choice);
    void stopOutput();
    bool playing() const { return output_ != nullptr; }
    // The measuring stimulus played beside the generators (while the output plays).
    void setStimulus(const StimulusOutput& stimulus);
    const StimulusOutput& stimulus() const { return stimulus_; }
    audio::PulseAudioInput* input() const { return input_.get(); }
    // The remembered choice with the input in use, its rate and channels in place of the
    // remembered ones while the analyzer measures from it.
    audio::LiveChoice choiceInUse(const audio::LiveChoice& remembered) const;
    // Stops and closes both devices (the analyzer lets go of the input first); done by
    // itself when the window closes or the program quits.
    void releaseDevices();

  protected:
    // Lets go of the devices when the window closes, while every widget is still whole.
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The output stopped (by the user or because the device failed).
    void outputStopped();

  private:
    // Passes the generator panel to the output and watches the output for faults.
    void followGenerators();
    void tell(const std::string& text);

    FrmMain& form_;
    std::unique_ptr<audio::PulseAudioInput> input_;
    audio::LiveChoice inputChoice_; // what input_ was opened with, its device by id
    std::unique_ptr<audio::PulseAudioOutput> output_;
    QTimer follow_;
    StimulusOutput stimulus_;
};

} // namespace tavo::ui
