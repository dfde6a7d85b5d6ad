#pragma once
// The system's sound devices as the dialog and the command line list them.

#include <QAudioDevice>
#include <QList>
#include <QString>

namespace tavo::audio {

// The sampling rates offered, in Hz.
inline constexpr int kRates[] = {8000,  11025, 16000, 22050,  32000, 44100,
                                 48000, 88200, 96000, 176400, 192000};
inline constexpr int kDefaultRate = 48000;

QList<QAudioDevice> inputDevices();
QList<QAudioDevice> outputDevices();
// The device with this id, or the default one when id is empty; a null device when none.
QAudioDevice findInput(const QByteArray& id);
QAudioDevice findOutput(const QByteArray& id);
// The rates of kRates the device supports at 16 bits.
QList<int> supportedRates(const QAudioDevice& device);
// One line per device: "input ID DESCRIPTION" and "output ID DESCRIPTION"; the default
// device is marked with " (default)".
QString deviceListing();

} // namespace tavo::audio
