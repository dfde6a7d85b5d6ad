#include "ui/live_control.h"

#include "audio/audio_devices.h"
#include "live/live_messages.h"
#include "ui/frm_main.h"

namespace tavo::ui {

LiveControl::LiveControl(FrmMain& form, QObject* parent) : QObject(parent), form_(form) {
    setObjectName("LiveControl");
    // Panel changes reach the sound within this interval plus the output's buffer.
    follow_.setInterval(30);
    connect(&follow_, &QTimer::timeout, this, &LiveControl::followGenerators);
}

LiveControl::~LiveControl() {
    follow_.stop();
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
    form_.perform([this, &input] { form_.analyzer().cmdlive_click(*input); });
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
