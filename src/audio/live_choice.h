#pragma once
// What the user chose in the sound card dialog, remembered between runs under "audio/".

#include "audio/audio_devices.h"
#include "live/channel_map.h"

#include <QByteArray>

class QSettings;

namespace tavo::audio {

struct LiveChoice {
    QByteArray input;  // device id; empty for the system's default
    int rate = 48000;  // Hz
    ChannelMap map;    // device channels for ChA and ChB, volts at full scale
    QByteArray output; // device id; empty for the system's default
    double voltsOut = 10;

    // The remembered choice, or the defaults above for what was never chosen.
    static LiveChoice load(QSettings& settings);
    void save(QSettings& settings) const;
    // This choice for the input device: itself when it was made for that device; else the
    // device as it is (its own rate, ChA from its first channel, ChB from its second or
    // silent, a volt at full scale), with this choice's output.
    LiveChoice forInput(const AudioDevice& device) const;
};

} // namespace tavo::audio
