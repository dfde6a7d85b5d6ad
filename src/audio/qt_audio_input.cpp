/*
 * Captures a Qt Multimedia audio source into the sample ring. start() checks the device and the
 * format, then starts a QAudioSource and reads from the QIODevice it returns. Each readyRead hands
 * bytes to readAvailable(), which writes whole 16-bit frames through the channel map and keeps any
 * partial frame for the next read. Faults come from a failed start, a source that stops with an
 * error, or a device list that no longer holds the device. setFault() keeps only the first of
 * them, under the mutex, so another thread can read it through fault().
 */
#include "audio/qt_audio_input.h"

#include <QIODevice>

#include <algorithm>

namespace tavo::audio {

std::string audioErrorText(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError:
        return {};
    case QAudio::OpenError:
        return "the device could not be opened";
    case QAudio::IOError:
        return "the device stopped delivering (was it removed?)";
    case QAudio::UnderrunError:
        return "the device ran out of data";
    case QAudio::FatalError:
        return "the sound system failed";
    }
    // Reached only for an error value outside the cases listed above.
    return "unknown error";
}

QtAudioInput::QtAudioInput(const QAudioDevice& device, int rate, const ChannelMap& map,
                           QObject* parent)
    : QObject(parent), device_(device), rate_(rate), map_(map) {
    // A device offering more than two channels is opened with two; one reporting fewer than one is
    // opened with one.
    channels_ = std::clamp(device.maximumChannelCount(), 1, 2);
    // The device list is watched for the object's whole lifetime; devicesChanged() ignores changes
    // while nothing is capturing.
    connect(&devices_, &QMediaDevices::audioInputsChanged, this, &QtAudioInput::devicesChanged);
}

QtAudioInput::~QtAudioInput() {
    stop();
}

std::string QtAudioInput::deviceName() const {
    return device_.description().toStdString();
}

std::int64_t QtAudioInput::lost() const {
    const std::lock_guard lock(mutex_);
    return lost_;
}

std::string QtAudioInput::fault() const {
    const std::lock_guard lock(mutex_);
    return fault_;
}

void QtAudioInput::setFault(const std::string& why) {
    const std::lock_guard lock(mutex_);
    if (fault_.empty()) fault_ = why;
}

bool QtAudioInput::start() {
    if (device_.isNull()) {
        setFault("no such input device");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(rate_);
    format.setChannelCount(channels_);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device_.isFormatSupported(format)) {
        // The text names the exact format that was asked for, e.g. "48000 Hz, 2 channel(s), 16
        // bit".
        setFault("the device does not support " + std::to_string(rate_) + " Hz, " +
                 std::to_string(channels_) + " channel(s), 16 bit");
        return false;
    }
    source_ = std::make_unique<QAudioSource>(device_, format);
    // About 20 ms of device buffering: fresh frames, and a short delay to the screen.
    source_->setBufferSize(rate_ / 50 * channels_ * 2);
    connect(source_.get(), &QAudioSource::stateChanged, this, &QtAudioInput::stateChanged);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
        // A start that returns no device but reports no error is still reported as a device that
        // could not be opened.
        setFault(audioErrorText(source_->error() == QAudio::NoError ? QAudio::OpenError
                                                                    : source_->error()));
        source_.reset();
        io_ = nullptr;
        return false;
    }
    connect(io_, &QIODevice::readyRead, this, &QtAudioInput::readAvailable);
    return true;
}

void QtAudioInput::stop() {
    if (!source_) return;
    // io_ is cleared first, so a readAvailable() that is still queued returns without reading.
    io_ = nullptr;
    // The source is disconnected before stop(), so the state change that stopping causes never
    // reaches stateChanged().
    source_->disconnect(this);
    source_->stop();
    source_.reset();
}

void QtAudioInput::readAvailable() {
    if (!io_) return;
    const QByteArray data = io_->readAll();
    pending_.insert(pending_.end(), data.begin(), data.end());
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    // For example, a stereo device with 1002 bytes buffered gives 250 frames (1000 bytes) and
    // leaves 2 bytes in pending_.
    const std::size_t frames = pending_.size() / frameBytes;
    if (frames == 0) return;
    // The bytes are little-endian 16-bit samples; copy them out to keep alignment right.
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels_));
    std::copy_n(pending_.data(), frames * frameBytes, reinterpret_cast<char*>(samples.data()));
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
    ring_.write(samples.data(), frames, channels_, map_);
}

void QtAudioInput::stateChanged(QAudio::State state) {
    if (!source_) return;
    // Only a stop that carries an error is a fault; a plain stop is not.
    if (state == QAudio::StoppedState && source_->error() != QAudio::NoError)
        setFault(audioErrorText(source_->error()));
}

void QtAudioInput::devicesChanged() {
    if (!source_) return;
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    const bool present = std::any_of(inputs.begin(), inputs.end(), [this](const QAudioDevice& d) {
        // Devices are matched by id, so a device renamed in its description still counts as
        // present.
        return d.id() == device_.id();
    });
    if (!present) setFault("the device " + deviceName() + " is gone");
}

} // namespace tavo::audio
