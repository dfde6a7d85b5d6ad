/*
 * Reads and writes the live-input choice under the audio/ keys of a QSettings. A
 * default-constructed LiveChoice supplies the value for every missing key and replaces any value
 * out of range. forInput derives a choice for a newly picked input device.
 */
#include "audio/live_choice.h"

#include <QSettings>

namespace tavo::audio {

LiveChoice LiveChoice::load(QSettings& s) {
    LiveChoice c;
    c.input = s.value("audio/input", c.input).toByteArray();
    c.rate = s.value("audio/rate", c.rate).toInt();
    c.map.a = s.value("audio/channelA", c.map.a).toInt();
    c.map.b = s.value("audio/channelB", c.map.b).toInt();
    c.map.voltsA = s.value("audio/voltsA", c.map.voltsA).toDouble();
    c.map.voltsB = s.value("audio/voltsB", c.map.voltsB).toDouble();
    c.output = s.value("audio/output", c.output).toByteArray();
    c.voltsOut = s.value("audio/voltsOut", c.voltsOut).toDouble();
    // Values edited by hand outside their ranges fall back to the defaults.
    const LiveChoice d;
    if (c.rate <= 0) c.rate = d.rate;
    if (c.map.a < 0) c.map.a = d.map.a;
    // Channel B may be -1, which passes, while anything below is reset; channel A must be 0 or
    // more.
    if (c.map.b < -1) c.map.b = d.map.b;
    // Written as !(x > 0) so that a NaN, which fails every comparison, is replaced too.
    if (!(c.map.voltsA > 0)) c.map.voltsA = d.map.voltsA;
    if (!(c.map.voltsB > 0)) c.map.voltsB = d.map.voltsB;
    if (!(c.voltsOut > 0)) c.voltsOut = d.voltsOut;
    return c;
}

void LiveChoice::save(QSettings& s) const {
    s.setValue("audio/input", input);
    s.setValue("audio/rate", rate);
    s.setValue("audio/channelA", map.a);
    s.setValue("audio/channelB", map.b);
    s.setValue("audio/voltsA", map.voltsA);
    s.setValue("audio/voltsB", map.voltsB);
    s.setValue("audio/output", output);
    s.setValue("audio/voltsOut", voltsOut);
}

LiveChoice LiveChoice::forInput(const AudioDevice& device) const {
    // The same device, or a null one, keeps everything. A new device takes its own rate (the
    // default when the server reports none) and the whole channel map ownChannelMap gives for its
    // channel count, volts included, while output and voltsOut carry over.
    if (device.isNull() || device.id == input) return *this;
    // Channels, rate and scale chosen for another device say nothing about this one.
    LiveChoice c = *this;
    c.input = device.id;
    c.rate = device.rate > 0 ? device.rate : LiveChoice().rate;
    c.map = ownChannelMap(device.channels);
    return c;
}

} // namespace tavo::audio
