/*
 * Plays the generator synthesiser through a Qt Multimedia sink that pulls from SynthDevice.
 * SynthDevice always claims data is available and renders as many whole stereo frames as each read
 * asks for. start() checks the format, creates the sink, opens SynthDevice and starts pulling.
 * stop() disconnects, stops and releases the sink before closing SynthDevice. As in the input,
 * only the first fault is kept, under the mutex.
 */
#include "audio/qt_audio_output.h"

#include "audio/qt_audio_input.h"

#include <algorithm>
#include <cstdint>

namespace tavo::audio {

qint64 SynthDevice::readData(char* data, qint64 maxSize) {
    // Only whole 4-byte frames are rendered: a read of 10 bytes renders 2 frames and returns 8.
    const auto frames = static_cast<std::size_t>(maxSize / 4);
    // The sink's buffer is byte-aligned only; render into aligned samples, then copy.
    std::vector<std::int16_t> block(2 * frames);
    synth_.render(block.data(), frames, rate_);
    std::copy_n(reinterpret_cast<const char*>(block.data()), frames * 4, data);
    return static_cast<qint64>(frames * 4);
}

QtAudioOutput::QtAudioOutput(const QAudioDevice& device, int rate, double voltsFullScale,
                             QObject* parent)
    : QObject(parent), device_(device), rate_(rate), synth_(voltsFullScale), io_(synth_, rate) {
    connect(&devices_, &QMediaDevices::audioOutputsChanged, this, &QtAudioOutput::devicesChanged);
}

QtAudioOutput::~QtAudioOutput() {
    stop();
}

std::string QtAudioOutput::deviceName() const {
    return device_.description().toStdString();
}

std::string QtAudioOutput::fault() const {
    const std::lock_guard lock(mutex_);
    return fault_;
}

void QtAudioOutput::setFault(const std::string& why) {
    const std::lock_guard lock(mutex_);
    if (fault_.empty()) fault_ = why;
}

void QtAudioOutput::setGenerators(const GeneratorSettings& settings) {
    synth_.set(settings);
}

bool QtAudioOutput::start() {
    if (device_.isNull()) {
        setFault("no such output device");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(rate_);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device_.isFormatSupported(format)) {
        setFault("the device does not support " + std::to_string(rate_) +
                 " Hz, 2 channels, 16 bit");
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(device_, format);
    // About 50 ms queued ahead: panel changes are heard within 100 ms.
    sink_->setBufferSize(rate_ / 20 * 4);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioOutput::stateChanged);
    // SynthDevice must be open for reading before the sink starts pulling from it.
    io_.open(QIODevice::ReadOnly);
    sink_->start(&io_);
    if (sink_->error() != QAudio::NoError) {
        setFault(audioErrorText(sink_->error()));
        stop();
        return false;
    }
    return true;
}

void QtAudioOutput::stop() {
    if (!sink_) return;
    sink_->disconnect(this);
    sink_->stop();
    sink_.reset();
    // SynthDevice is closed only after the sink is gone, so the sink never reads from a closed
    // device.
    io_.close();
}

void QtAudioOutput::stateChanged(QAudio::State state) {
    if (!sink_) return;
    // A pull-mode sink reports an underrun when the window thread was late; that is no fault.
    const QAudio::Error e = sink_->error();
    if (state == QAudio::StoppedState && e != QAudio::NoError && e != QAudio::UnderrunError)
        setFault(audioErrorText(e));
}

void QtAudioOutput::devicesChanged() {
    if (!sink_) return;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    const bool present = std::any_of(outputs.begin(), outputs.end(), [this](const QAudioDevice& d) {
        return d.id() == device_.id();
    });
    // Devices are matched by id; the fault names the device by its description.
    if (!present) setFault("the device " + deviceName() + " is gone");
}

} // namespace tavo::audio
