#pragma once
// A sound card input through Qt Multimedia: a QAudioSource whose data is only copied into the
// sample ring (mapped and scaled into ChA and ChB); the analysis runs on the window thread.

#include "live/audio_input.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

namespace tavo::audio {

class QtAudioInput : public QObject, public AudioInput {
    Q_OBJECT
  public:
    QtAudioInput(const QAudioDevice& device, int rate, const ChannelMap& map,
                 QObject* parent = nullptr);
    ~QtAudioInput() override;

    // Opens the device and starts capturing; false with fault() saying why when it cannot.
    bool start();

    const SampleRing& ring() const override { return ring_; }
    double rate() const override { return rate_; }
    std::string deviceName() const override;
    std::int64_t lost() const override;
    std::string fault() const override;
    void stop() override;

    // Device channels the input is opened with (1 or 2).
    int channels() const { return channels_; }

  private:
    void readAvailable();
    void stateChanged(QAudio::State state);
    void devicesChanged();
    void setFault(const std::string& why);

    QAudioDevice device_;
    int rate_;
    ChannelMap map_;
    int channels_ = 2;
    SampleRing ring_;
    QMediaDevices devices_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* io_ = nullptr;
    std::vector<char> pending_; // bytes of an incomplete sample frame
    mutable std::mutex mutex_;
    std::string fault_;
    std::int64_t lost_ = 0;
};

// Text naming a Qt audio error.
std::string audioErrorText(QAudio::Error error);

} // namespace tavo::audio
