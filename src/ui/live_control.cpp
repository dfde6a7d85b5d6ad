#include "ui/live_control.h"

#include "audio/audio_devices.h"
#include "live/live_messages.h"
#include "ui/frm_main.h"

#include <QCoreApplication>
#include <QEvent>

namespace tavo::ui {

LiveControl::LiveControl(FrmMain& form, QObject* parent) : QObject(parent), form_(form) {
    setObjectName("LiveControl");
    // Panel changes reach the sound within this interval plus the output's buffer.
    follow_.setInterval(30);
    connect(&follow_, &QTimer::timeout, this, &LiveControl::followGenerators);
    // Closing a Qt audio device runs the event loop for a moment: that must happen while the
    // window is intact, so the devices close with the window or when the program quits.
    if (parent) parent->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &LiveControl::releaseDevices);
}

LiveControl::~LiveControl() {
    follow_.stop();
    // Still open here only when the window is destroyed without being closed; closing them
    // now could run events into half-destroyed widgets, so they close on the next turn of
    // the event loop (or with the process).
    if (input_) input_.release()->deleteLater();
    if (output_) output_.release()->deleteLater();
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
    const QAudioDevice device = audio::findInput(choice.input);
    if (device.isNull()) {
        tell(livetext::kNoDevices);
        return false;
    }
    auto input = std::make_unique<audio::QtAudioInput>(device, choice.rate, choice.map);
    if (!input->start()) {
        tell(std::string(livetext::kInputStopped) + input->fault());
        return false;
    }
    // The analyzer lets go of the old input (stopping it) before that is destroyed.
    form_.act([this, &input] { form_.analyzer().cmdlive_click(*input); });
    input_ = std::move(input);
    return true;
}

bool LiveControl::startOutput(const audio::LiveChoice& choice) {
    stopOutput();
    const QAudioDevice device = audio::findOutput(choice.output);
    if (device.isNull()) {
        tell(livetext::kNoDevices);
        return false;
    }
    auto output = std::make_unique<audio::QtAudioOutput>(device, choice.rate, choice.voltsOut);
    output->setGenerators(generatorSettings(form_.analyzer()));
    if (!output->start()) {
        tell(std::string(livetext::kOutputStopped) + output->fault());
        return false;
    }
    output_ = std::move(output);
    follow_.start();
    return true;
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
