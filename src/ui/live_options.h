#pragma once
// The command-line options of the sound card: --live [DEVICE] and --list-audio; and where the
// sound card choices are remembered.

#include <QSettings>

#include <memory>
#include <optional>

class QCommandLineParser;

namespace tavo::ui {

class MainWindow;

// The settings store of the remembered choices (keys under "audio/").
std::unique_ptr<QSettings> liveSettings();

// Adds --live and --list-audio to the parser. DEVICE is the first positional argument.
void addLiveOptions(QCommandLineParser& parser);
// With --list-audio: prints the input and output devices to standard output and returns the
// program's exit code, 0; 1, saying so on standard error, when no sound server answers or it
// offers no device. Without --list-audio: nothing.
std::optional<int> listAudioIfAsked(const QCommandLineParser& parser);
// With --live: starts the live source on DEVICE (id or description), else on the remembered
// or default input. DEVICE gets the remembered rate and channels only when they were chosen
// for it; otherwise its own rate and channels as they are. A device that cannot be opened is
// reported; the window stays on the generators.
void startLiveIfAsked(const QCommandLineParser& parser, MainWindow& window);

} // namespace tavo::ui
