#pragma once
// The sound server's devices as the dialog and the command line list them. Every call asks
// the server afresh, so the lists follow devices that come and go and a server that was
// restarted.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavo::audio {

// One input (a source) or output (a sink) of the server.
struct AudioDevice {
    QByteArray id;       // the server's name for it
    QString description; // as the user knows it
    int channels = 0;    // the device's own channel count
    int rate = 0;        // the device's own sampling rate, Hz
    bool isDefault = false;
    bool monitor = false; // an input that hears what an output plays
    bool isNull() const { return id.isEmpty(); }
};

// The version of the sound server's client library this program runs with.
QString clientLibraryVersion();

// The sampling rates offered besides the device's own, in Hz.
inline constexpr int kRates[] = {8000,  11025, 16000, 22050,  32000, 44100,
                                 48000, 88200, 96000, 176400, 192000};
inline constexpr int kDefaultRate = 48000;

// The inputs, the monitors of the outputs after the others; empty when no server answers.
QList<AudioDevice> inputDevices();
QList<AudioDevice> outputDevices();
// The device with this id (or description), or the default one when id is empty; a null
// device when none.
AudioDevice findInput(const QByteArray& id);
AudioDevice findOutput(const QByteArray& id);
// The same within a list already fetched.
AudioDevice findDevice(const QList<AudioDevice>& devices, const QByteArray& id);
// The rates a stream on the device may ask for: its own rate and those of kRates (the
// server converts any other rate to the device's), in increasing order.
QList<int> supportedRates(const AudioDevice& device);
// One line per device: "input ID DESCRIPTION" and "output ID DESCRIPTION"; a monitor is
// marked with " (monitor)", the default device with " (default)".
QString deviceListing();

} // namespace tavo::audio
