#pragma once
// The generators played out through Qt Multimedia: a QAudioSink pulls 16-bit stereo frames
// that the generator synthesiser renders (A left, B right).

#include "live/audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>

#include <memory>
#include <mutex>

namespace tavo::audio {

// The sink's data source: every read renders the next frames of the synthesiser.
class SynthDevice : public QIODevice {
  public:
    SynthDevice(GeneratorSynth& synth, int rate) : synth_(synth), rate_(rate) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 16; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    GeneratorSynth& synth_;
    int rate_;
};

class QtAudioOutput : public QObject, public AudioOutput {
    Q_OBJECT
  public:
    QtAudioOutput(const QAudioDevice& device, int rate, double voltsFullScale,
                  QObject* parent = nullptr);
    ~QtAudioOutput() override;

    // Opens the device and starts playing; false with fault() saying why when it cannot.
    bool start();

    void setGenerators(const GeneratorSettings& settings) override;
    std::string deviceName() const override;
    std::string fault() const override;
    void stop() override;

  private:
    void stateChanged(QAudio::State state);
    void devicesChanged();
    void setFault(const std::string& why);

    QAudioDevice device_;
    int rate_;
    GeneratorSynth synth_;
    SynthDevice io_;
    QMediaDevices devices_;
    std::unique_ptr<QAudioSink> sink_;
    mutable std::mutex mutex_;
    std::string fault_;
};

} // namespace tavo::audio
