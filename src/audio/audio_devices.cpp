#include "audio/audio_devices.h"

#include <QMediaDevices>

namespace tavo::audio {

namespace {

QAudioDevice findIn(const QList<QAudioDevice>& devices, const QByteArray& id) {
    for (const QAudioDevice& d : devices)
        if (id.isEmpty() ? d.isDefault() : d.id() == id || d.description().toUtf8() == id) return d;
    if (id.isEmpty() && !devices.isEmpty()) return devices.front();
    return {};
}

} // namespace

QList<QAudioDevice> inputDevices() {
    return QMediaDevices::audioInputs();
}

QList<QAudioDevice> outputDevices() {
    return QMediaDevices::audioOutputs();
}

QAudioDevice findInput(const QByteArray& id) {
    return findIn(inputDevices(), id);
}

QAudioDevice findOutput(const QByteArray& id) {
    return findIn(outputDevices(), id);
}

QList<int> supportedRates(const QAudioDevice& device) {
    QList<int> rates;
    for (int r : kRates)
        if (r >= device.minimumSampleRate() && r <= device.maximumSampleRate()) rates.append(r);
    return rates;
}

QString deviceListing() {
    QString text;
    const auto add = [&text](const char* kind, const QList<QAudioDevice>& devices) {
        for (const QAudioDevice& d : devices)
            text += QString("%1 %2 %3%4\n")
                        .arg(QLatin1String(kind), QString::fromUtf8(d.id()), d.description(),
                             d.isDefault() ? QStringLiteral(" (default)") : QString());
    };
    add("input", inputDevices());
    add("output", outputDevices());
    return text;
}

} // namespace tavo::audio
