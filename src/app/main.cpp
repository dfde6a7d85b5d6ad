// TAVO: a two-channel FFT analyzer.
#include "app/command_line.h"
#include "app/kept_traces.h"
#include "app/settings.h"
#include "files/unfinished_saves.h"
#include "instrument/analyzer.h"
#include "measure/calibration.h"
#include "ui/english.h"
#include "ui/frm_main.h"
#include "ui/live_options.h"
#include "ui/main_window.h"
#include "ui/measurements_panel.h"
#include "ui/recent_files_menu.h"

#include <QCommandLineParser>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <vector>

#ifndef TAVO_VERSION
#define TAVO_VERSION "0"
#endif

int main(int argc, char* argv[]) {
    using namespace tavo;
    QCoreApplication::setApplicationName(QStringLiteral("tavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("TAVO"));

    // The command line is read before the window system is reached, so --help and --version
    // work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    app::CommandLine commandLine;
    ui::addLiveOptions(commandLine.parser());
    const app::CommandLineResult options = commandLine.parse(arguments);
    if (!options.run) {
        std::fputs(options.out.toLocal8Bit().constData(), stdout);
        std::fputs(options.err.toLocal8Bit().constData(), stderr);
        return options.exitCode;
    }

    // Listing the sound devices needs no window system, so it works in a plain terminal.
    if (commandLine.parser().isSet(QStringLiteral("list-audio"))) {
        QCoreApplication core(argc, argv);
        return *ui::listAudioIfAsked(commandLine.parser());
    }

    QApplication app(argc, argv);
    // Task bars match the window to its desktop entry (and so to its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tavo.Tavo"));
    // Qt adopts the user's locale; numbers in files and labels always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // One style everywhere, so the flat toggle buttons show their back colour alike.
    QApplication::setStyle("Fusion");
    // With --live the word after it names the sound device, not a file.
    const bool live = commandLine.parser().isSet(QStringLiteral("live"));

    // A save an earlier run did not live to finish is undone before anything can be saved; the
    // user hears of it once the window is up.
    const std::vector<RecoveredSave> recovered = recoverUnfinishedSaves(unfinishedSavesFolder());

    app::Settings settings;
    ui::Language language = ui::systemLanguage();
    if (const auto saved = settings.language()) ui::parseLanguage(*saved, language);
    if (options.language) ui::parseLanguage(*options.language, language);

    // Files named on the command line are taken from where the program was started; the
    // dialogs then start in the folder they showed last time.
    QStringList files;
    if (!live)
        for (const QString& f : options.files) files << QFileInfo(f).absoluteFilePath();
    const QString lastFolder = settings.folder(QStringLiteral("files"));
    if (!lastFolder.isEmpty()) QDir::setCurrent(lastFolder);

    ui::MainWindow window(options.zoom ? *options.zoom : settings.zoom().value_or(0));
    window.setLanguage(language);
    const QString pictures = settings.folder(QStringLiteral("pictures"));
    window.setPictureFolder(pictures.isEmpty() ? QDir::homePath() : pictures);
    QObject::connect(&window, &ui::MainWindow::zoomChosen, [&settings](double zoom) {
        settings.setZoom(zoom);
        settings.sync();
    });
    QObject::connect(&window, &ui::MainWindow::languageChosen, [&settings](ui::Language chosen) {
        settings.setLanguage(ui::languageCode(chosen));
        settings.sync();
    });
    QObject::connect(&window, &ui::MainWindow::pictureFolderChosen,
                     [&settings](const QString& folder) {
                         settings.setFolder(QStringLiteral("pictures"), folder);
                         settings.sync();
                     });
    if (options.frameLength || options.method) {
        ui::FrmMain& form = window.form();
        form.act([&form, &options] {
            Analyzer& a = form.analyzer();
            if (options.method) a.setmethod(options.method->toStdString());
            if (options.frameLength) a.setframelength(*options.frameLength);
        });
    }
    // "Whole recordings" as remembered, or on for this run only with --whole.
    if (options.whole || settings.wholeRecordings()) {
        ui::FrmMain& form = window.form();
        form.act([&form] { form.analyzer().wholerec = true; });
    }
    // The Measurements panel as it was left.
    if (settings.value(QStringLiteral("view/measurements")).toString() == QStringLiteral("true"))
        window.measurements().show();
    // Each channel's calibration: its unit's symbol and volts per unit.
    {
        std::array<tavo::ChannelCalibration, 2> calibrations{};
        for (std::size_t ch = 0; ch < 2; ++ch) {
            const QString key = QStringLiteral("calibration/ch%1/").arg(ch == 0 ? 'A' : 'B');
            const auto unit = unitOfSymbol(settings.value(key + "unit").toString().toStdString());
            bool ok = false;
            const double sensitivity = settings.value(key + "sensitivity").toDouble(&ok);
            if (unit && ok && sensitivity > 0 && std::isfinite(sensitivity))
                calibrations[ch] = {*unit, sensitivity};
        }
        window.measurements().setCalibrations(calibrations);
    }
    QObject::connect(
        &window.measurements(), &ui::MeasurementsPanel::calibrationsChosen, [&settings, &window] {
            const auto& calibrations = window.measurements().calibrations();
            for (std::size_t ch = 0; ch < 2; ++ch) {
                const QString key = QStringLiteral("calibration/ch%1/").arg(ch == 0 ? 'A' : 'B');
                settings.setValue(key + "unit",
                                  QString::fromUtf8(unitSymbol(calibrations[ch].unit)));
                settings.setValue(key + "sensitivity", calibrations[ch].sensitivity);
            }
            settings.sync();
        });
    QObject::connect(&window, &ui::MainWindow::measurementsShown, [&settings](bool shown) {
        settings.setValue(QStringLiteral("view/measurements"), shown);
        settings.sync();
    });
    QObject::connect(&window, &ui::MainWindow::wholeRecordingsChosen, [&settings](bool on) {
        settings.setWholeRecordings(on);
        settings.sync();
    });
    // "Amplitude correction" as remembered.
    if (settings.amplitudeCorrection()) {
        ui::FrmMain& form = window.form();
        form.act([&form] { form.analyzer().ampcorr = true; });
    }
    QObject::connect(&window, &ui::MainWindow::amplitudeCorrectionChosen, [&settings](bool on) {
        settings.setAmplitudeCorrection(on);
        settings.sync();
    });
    // The reference traces as they were left.
    app::keepTraces(window, settings);
    // File ▸ Open Recent as it was left, remembered with every load.
    window.recentFiles().setEntries(settings.recentFiles());
    QObject::connect(&window.recentFiles(), &ui::RecentFilesMenu::changed,
                     [&settings](const QList<QStringList>& entries) {
                         settings.setRecentFiles(entries);
                         settings.sync();
                     });
    window.show();
    if (!recovered.empty())
        QTimer::singleShot(0, &window, [&window, recovered] {
            for (const RecoveredSave& r : recovered)
                QMessageBox::warning(&window, QStringLiteral("TAVO"),
                                     QFile::decodeName(recoveredSaveText(r).c_str()));
        });
    ui::startLiveIfAsked(commandLine.parser(), window);
    // The files open once the window is up, so their messages stand over it.
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.openStartFiles(files); });
    const int code = app.exec();
    settings.setFolder(QStringLiteral("files"), QDir::currentPath());
    return code;
}
