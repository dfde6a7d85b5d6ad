#include "ui/live_options.h"

#include "audio/audio_devices.h"
#include "audio/live_choice.h"
#include "ui/live_control.h"
#include "ui/main_window.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace tavo::ui {

std::unique_ptr<QSettings> liveSettings() {
    // The program's one settings file, beside the zoom, language and folders.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "TAVO", "tavo");
}

void addLiveOptions(QCommandLineParser& parser) {
    parser.addOption({"live", QObject::tr("Start measuring from the sound card DEVICE (the "
                                          "remembered or default input when none is named).")});
    parser.addOption({"list-audio", QObject::tr("List the sound input and output devices.")});
    parser.addPositionalArgument("DEVICE", QObject::tr("Input device for --live."), "[DEVICE]");
}

std::optional<int> listAudioIfAsked(const QCommandLineParser& parser) {
    if (!parser.isSet("list-audio")) return std::nullopt;
    const QString listing = audio::deviceListing();
    if (listing.isEmpty()) {
        QTextStream(stderr) << QCoreApplication::applicationName()
                            << ": no sound server answered, or it has no devices\n";
        return 1;
    }
    QTextStream(stdout) << listing;
    return 0;
}

void startLiveIfAsked(const QCommandLineParser& parser, MainWindow& window) {
    if (!parser.isSet("live")) return;
    auto settings = liveSettings();
    audio::LiveChoice choice = audio::LiveChoice::load(*settings);
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) {
        // A device named here feeds ChA and ChB as it is, unless the remembered choice was
        // made for it; a name no device has is left for startInput to answer.
        const QByteArray named = args.front().toUtf8();
        const audio::AudioDevice device = audio::findInput(named);
        if (device.isNull())
            choice.input = named;
        else
            choice = choice.forInput(device);
    }
    if (auto* live = window.findChild<LiveControl*>("LiveControl")) live->startInput(choice);
}

} // namespace tavo::ui
