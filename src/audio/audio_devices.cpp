/*
 * Lists PulseAudio sources or sinks over a connection opened for each call. The server info is
 * asked for first, to learn the default source and sink names, and then the source or sink list.
 * The asynchronous callbacks append into a Listing and call signal() on the connection once the
 * list ends; each operation is passed to finish() while the connection's lock is held. The
 * finished list is reordered with monitors last, and the lookup, rate and listing helpers work on
 * such lists.
 */
#include "audio/audio_devices.h"

#include "audio/pulse_connection.h"

#include <pulse/version.h>

#include <algorithm>

namespace tavo::audio {

namespace {

// Passed to the list callbacks as their void* data; it lives on the stack of listDevices.
struct Listing {
    PulseConnection* pulse = nullptr;
    QByteArray defaultName;
    QList<AudioDevice> devices;
};

AudioDevice deviceOf(const char* name, const char* description, const pa_sample_spec& spec,
                     const QByteArray& defaultName) {
    AudioDevice d;
    d.id = QByteArray(name);
    // Without a description the server name is shown instead.
    d.description = QString::fromUtf8(description ? description : name);
    d.channels = spec.channels;
    d.rate = static_cast<int>(spec.rate);
    d.isDefault = d.id == defaultName;
    return d;
}

void sourceInfo(pa_context*, const pa_source_info* info, int eol, void* data) {
    auto* l = static_cast<Listing*>(data);
    // The callback runs once per device with eol 0, then once more with eol positive at the end of
    // the list or negative on failure; either way the waiter is signalled.
    if (eol == 0 && info) {
        AudioDevice d = deviceOf(info->name, info->description, info->sample_spec, l->defaultName);
        // The monitor of an output hears what a program plays: an input to measure, though
        // no socket on the card.
        d.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
        l->devices.append(d);
    }
    if (eol != 0) l->pulse->signal();
}

void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* l = static_cast<Listing*>(data);
    if (eol == 0 && info)
        l->devices.append(
            deviceOf(info->name, info->description, info->sample_spec, l->defaultName));
    if (eol != 0) l->pulse->signal();
}

struct Defaults {
    PulseConnection* pulse = nullptr;
    QByteArray source, sink;
};

void defaultsInfo(pa_context*, const pa_server_info* info, void* data) {
    auto* d = static_cast<Defaults*>(data);
    if (info) {
        d->source = QByteArray(info->default_source_name ? info->default_source_name : "");
        d->sink = QByteArray(info->default_sink_name ? info->default_sink_name : "");
    }
    // Signals even when info is null, so a failed query still ends the wait; the names then stay
    // empty and no device is marked default.
    d->pulse->signal();
}

QList<AudioDevice> listDevices(bool inputs) {
    PulseConnection pulse;
    if (!pulse.connect()) return {};
    const PulseConnection::Lock lock(pulse);
    Defaults defaults;
    defaults.pulse = &pulse;
    if (!pulse.finish(pa_context_get_server_info(pulse.context(), defaultsInfo, &defaults)))
        return {};
    Listing listing;
    listing.pulse = &pulse;
    // Inputs are matched against the default source, outputs against the default sink.
    listing.defaultName = inputs ? defaults.source : defaults.sink;
    pa_operation* op = inputs
                           ? pa_context_get_source_info_list(pulse.context(), sourceInfo, &listing)
                           : pa_context_get_sink_info_list(pulse.context(), sinkInfo, &listing);
    if (!pulse.finish(op)) return {};
    // The inputs a signal is plugged into come first; a device asked for by no name falls
    // back to the first.
    std::stable_partition(listing.devices.begin(), listing.devices.end(),
                          [](const AudioDevice& d) { return !d.monitor; });
    return listing.devices;
}

} // namespace

AudioDevice findDevice(const QList<AudioDevice>& devices, const QByteArray& id) {
    for (const AudioDevice& d : devices)
        if (id.isEmpty() ? d.isDefault : d.id == id || d.description.toUtf8() == id) return d;
    // When no device is flagged default, for example because the server named none, the first in
    // the list is used; a non-empty id that matches nothing gives a null device.
    if (id.isEmpty() && !devices.isEmpty()) return devices.front();
    return {};
}

QList<AudioDevice> inputDevices() {
    return listDevices(true);
}

QList<AudioDevice> outputDevices() {
    return listDevices(false);
}

AudioDevice findInput(const QByteArray& id) {
    return findDevice(inputDevices(), id);
}

AudioDevice findOutput(const QByteArray& id) {
    return findDevice(outputDevices(), id);
}

QList<int> supportedRates(const AudioDevice& device) {
    // Example: a device at 384000 Hz gets that rate appended and the list sorted, so it comes
    // last; a device at 48000 Hz, or with rate 0, gets kRates unchanged.
    QList<int> rates(std::begin(kRates), std::end(kRates));
    if (device.rate > 0 && !rates.contains(device.rate)) {
        rates.append(device.rate);
        std::sort(rates.begin(), rates.end());
    }
    return rates;
}

QString deviceListing() {
    QString text;
    const auto add = [&text](const char* kind, const QList<AudioDevice>& devices) {
        for (const AudioDevice& d : devices)
            text += QString("%1 %2 %3%4%5\n")
                        .arg(QLatin1String(kind), QString::fromUtf8(d.id), d.description,
                             d.monitor ? QStringLiteral(" (monitor)") : QString(),
                             d.isDefault ? QStringLiteral(" (default)") : QString());
    };
    // The inputs and outputs are two separate queries, each on its own connection.
    add("input", inputDevices());
    add("output", outputDevices());
    return text;
}

QString clientLibraryVersion() {
    return QString::fromLatin1(pa_get_library_version());
}

} // namespace tavo::audio
