#include "ui/live_control.h"

#include "audio/audio_devices.h"
#include "instrument/generator_settings.h"
#include "live/live_messages.h"
#include "ui/frm_main.h"

#include <QCoreApplication>
#include <QEvent>

namespace tavo::ui {

LiveControl::LiveControl(FrmMain& form, QObject* parent) : QObject(parent), form_(form) {
    setObjectName("LiveControl");
    // Panel changes reach the sound within this interval plus the output's buffer.
    follow_.setInterval(20);
    connect(&follow_, &QTimer::timeout, this, &LiveControl::followGenerators);
    // The devices close with the window or when the program quits, while the analyzer that
    // reads the input is still whole and can let go of it first.
    if (parent) parent->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &LiveControl::releaseDevices);
}

LiveControl::~LiveControl() {
    follow_.stop();
    // Still open here only when the window is destroyed without being closed; the form may
    // be gone already, so the streams simply close (closing one runs no events).
}

bool LiveControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) releaseDevices();
    return QObject::eventFilter(watched, event);
}

void LiveControl::releaseDevices() {
    follow_.stop();
    form_.analyzer().liveleave();
    input_.reset();
    if (output_) {
        output_.reset();
        emit outputStopped();
    }
}

void LiveControl::tell(const std::string& text) {
    form_.host().message(text, livetext::kTitle, MessageIcon::Warning, MessageButtons::Ok);
}

bool LiveControl::startInput(const audio::LiveChoice& choice) {
    const QList<audio::AudioDevice> devices = audio::inputDevices();
    const audio::AudioDevice device = audio::findDevice(devices, choice.input);
    if (device.isNull()) {
        if (devices.isEmpty()) {
            tell(livetext::kNoDevices);
            return false;
        }
        // The server has inputs, only none of that name: say so, and which there are.
        std::string text =
            livetext::kNoSuchInput + choice.input.toStdString() + "\n" + livetext::kInputsAre;
        for (const audio::AudioDevice& d : devices)
            text += "\n" + d.id.toStdString() + " (" + d.description.toStdString() + ")";
        tell(text);
        return false;
    }
    auto input = std::make_unique<audio::PulseAudioInput>(device, choice.rate, choice.map);
    if (!input->start()) {
        tell(std::string(livetext::kInputStopped) + input->fault());
        return false;
    }
    // The analyzer lets go of the old input (stopping it) before that is destroyed.
    form_.act([this, &input] { form_.analyzer().cmdlive_click(*input); });
    input_ = std::move(input);
    inputChoice_ = choice;
    inputChoice_.input = device.id;
    return true;
}

audio::LiveChoice LiveControl::choiceInUse(const audio::LiveChoice& remembered) const {
    const Analyzer& a = form_.analyzer();
    if (!input_ || a.source != "live" || a.liveinput != input_.get()) return remembered;
    audio::LiveChoice c = remembered;
    c.input = inputChoice_.input;
    c.rate = inputChoice_.rate;
    c.map = inputChoice_.map;
    return c;
}

bool LiveControl::startOutput(const audio::LiveChoice& choice) {
    stopOutput();
    const audio::AudioDevice device = audio::findOutput(choice.output);
    if (device.isNull()) {
        tell(livetext::kNoDevices);
        return false;
    }
    auto output = std::make_unique<audio::PulseAudioOutput>(device, choice.rate, choice.voltsOut);
    output->setGenerators(generatorSettings(form_.analyzer()));
    output->setStimulus(stimulus_);
    if (!output->start()) {
        tell(std::string(livetext::kOutputStopped) + output->fault());
        return false;
    }
    output_ = std::move(output);
    follow_.start();
    return true;
}

void LiveControl::setStimulus(const StimulusOutput& stimulus) {
    stimulus_ = stimulus;
    if (output_) output_->setStimulus(stimulus_);
}

void LiveControl::stopOutput() {
    follow_.stop();
    if (!output_) return;
    output_.reset();
    emit outputStopped();
}

void LiveControl::followGenerators() {
    if (!output_) return;
    if (const std::string why = output_->fault(); !why.empty()) {
        stopOutput();
        tell(std::string(livetext::kOutputStopped) + why);
        return;
    }
    output_->setGenerators(generatorSettings(form_.analyzer()));
}

} // namespace tavo::ui
