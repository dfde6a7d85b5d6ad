#pragma once
// What the user chose in the sound card dialog, remembered between runs under "audio/".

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
};

} // namespace tavo::audio
