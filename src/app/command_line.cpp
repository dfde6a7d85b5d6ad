/*
 * Defines the program's options and two optional positional files, then turns an argument list
 * into a CommandLineResult. A parse error, --help and --version each settle the run before any
 * option value is checked. After that, zoom, language, frame length and method are checked in that
 * order, and the first bad one refuses with exit code 2. Values that pass are stored converted:
 * zoom as a fraction, method in its capitalised name. The positional files and the whole flag are
 * passed on as given.
 */
#include "app/command_line.h"

#include "instrument/analyzer.h"
#include "ui/english.h"
#include "ui/zoom_steps.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace tavo::app {

// The zoom help text lists ui::zoomStepList, the same steps parse checks a value against.
CommandLine::CommandLine()
    : zoom_(QStringLiteral("zoom"),
            QStringLiteral("Zoom of the window in per cent: %1 (Ctrl++ and Ctrl+- step "
                           "through them).")
                .arg(ui::zoomStepList()),
            QStringLiteral("PERCENT")),
      lang_(QStringLiteral("lang"), QStringLiteral("Language of the texts: ja or en."),
            QStringLiteral("ja|en")),
      n_(QStringLiteral("n"),
         QStringLiteral("Points per frame: 256, 512, 1024, 2048, 4096, 8192, 16384, 32768 or "
                        "65536 (beyond 1024 the FFT method)."),
         QStringLiteral("N")),
      method_(QStringLiteral("method"), QStringLiteral("Transform method: normal, fast or fft."),
              QStringLiteral("normal|fast|fft")),
      whole_(QStringLiteral("whole"),
             QStringLiteral("Reads data files whole, however long, for this run (the Analysis "
                            "menu's \"Whole recordings\"); otherwise up to 32,768 points.")),
      help_({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Shows this help and exits.")),
      version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Shows the version and exits.")) {
    parser_.setApplicationDescription(QStringLiteral("TAVO, a two-channel FFT analyzer."));
    parser_.addOption(help_);
    parser_.addOption(version_);
    parser_.addOption(zoom_);
    parser_.addOption(lang_);
    parser_.addOption(n_);
    parser_.addOption(method_);
    parser_.addOption(whole_);
    // The toolkit joins value names with spaces, so "[FILE" and "[FILE2]]" print as "[FILE
    // [FILE2]]", showing the second file as optional inside the first.
    parser_.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A data file (text or WAVE): two columns or stereo as ChA and ChB, one "
                       "column or mono as ChA."),
        QStringLiteral("[FILE"));
    parser_.addPositionalArgument(QStringLiteral("FILE2"),
                                  QStringLiteral("A second file, for ChB."),
                                  QStringLiteral("[FILE2]]"));
}

// This synopsis follows every refusal; it also names --live and --list-audio, which this parser
// does not add itself.
QString CommandLine::usageLine() const {
    return QStringLiteral(
               "Usage: %1 [--zoom PERCENT] [--lang ja|en] [--n N] [--method "
               "normal|fast|fft] [--whole] [FILE [FILE2] | --live [DEVICE]] | --list-audio | "
               "--help | --version")
        .arg(QCoreApplication::applicationName());
}

CommandLineResult CommandLine::parse(const QStringList& arguments) {
    CommandLineResult r;
    // Sets run false and exit code 2 and builds err as "name: why", a newline, the usage line and
    // a final newline. It returns r so each check can return it at once.
    const auto refuse = [&](const QString& why) {
        r.run = false;
        r.exitCode = 2;
        r.err = QCoreApplication::applicationName() + QStringLiteral(": ") + why +
                QLatin1Char('\n') + usageLine() + QLatin1Char('\n');
        return r;
    };
    if (!parser_.parse(arguments)) return refuse(parser_.errorText());
    if (parser_.isSet(help_)) {
        r.run = false;
        // Without an application object the parser cannot name the program itself.
        r.out = parser_.helpText().replace(QStringLiteral("<executable_name>"),
                                           QCoreApplication::applicationName());
        // The toolkit's synopsis strings every positional argument together ("[FILE
        // [FILE2]] [DEVICE]"); files and a live device are two ways to start, said apart.
        const QString name = QCoreApplication::applicationName();
        // Only the first line is replaced, and only when it starts with "Usage: ", so help text in
        // any other form is left whole.
        const qsizetype end = r.out.indexOf(QLatin1Char('\n'));
        if (r.out.startsWith(QStringLiteral("Usage: ")) && end > 0)
            r.out.replace(0, end,
                          QStringLiteral("Usage: %1 [options] [FILE [FILE2]]\n"
                                         "       %1 [options] --live [DEVICE]\n"
                                         "       %1 --list-audio | --help | --version")
                              .arg(name));
        // Help text always ends with a newline, as the refusals and the version line do.
        if (!r.out.endsWith(QLatin1Char('\n'))) r.out += QLatin1Char('\n');
        return r;
    }
    if (parser_.isSet(version_)) {
        r.run = false;
        // The release's number, then the version the window's caption names, as tavo-analyze
        // says them.
        r.out = QCoreApplication::applicationName() + QLatin1Char(' ') +
                QCoreApplication::applicationVersion() + QStringLiteral(" (") +
                QString::fromUtf8(kCaption) + QStringLiteral(")\n");
        return r;
    }
    if (parser_.isSet(zoom_)) {
        const QString text = parser_.value(zoom_);
        bool ok = false;
        // toInt rejects text such as "150%" or "abc", and a number that parses must still be a
        // zoom step; a step of 150 becomes 1.5.
        const int percent = text.toInt(&ok);
        if (!ok || !ui::isZoomStep(percent))
            return refuse(
                QStringLiteral("unknown zoom: %1 (one of %2)").arg(text, ui::zoomStepList()));
        r.zoom = percent / 100.0;
    }
    if (parser_.isSet(lang_)) {
        const QString code = parser_.value(lang_);
        ui::Language language;
        // language serves only as a check; r.language keeps the code exactly as typed.
        if (!ui::parseLanguage(code, language))
            return refuse(QStringLiteral("unknown language: %1").arg(code));
        r.language = code;
    }
    if (parser_.isSet(n_)) {
        const QString text = parser_.value(n_);
        bool ok = false;
        const int n = text.toInt(&ok);
        // The length must equal an entry of kFrameLengths: "1000" parses but is refused, and so is
        // "0x100", since toInt reads base 10.
        if (!ok || std::find(std::begin(kFrameLengths), std::end(kFrameLengths), n) ==
                       std::end(kFrameLengths))
            return refuse(QStringLiteral("unknown frame length: %1").arg(text));
        r.frameLength = n;
    }
    if (parser_.isSet(method_)) {
        // Lower-casing accepts "FFT" or "Fast" alike; the refusal quotes the value as the user
        // typed it.
        const QString text = parser_.value(method_).toLower();
        if (text == QStringLiteral("normal"))
            r.method = QStringLiteral("Normal");
        else if (text == QStringLiteral("fast"))
            r.method = QStringLiteral("Fast");
        else if (text == QStringLiteral("fft"))
            r.method = QStringLiteral("FFT");
        else
            return refuse(QStringLiteral("unknown method: %1").arg(parser_.value(method_)));
    }
    // whole covers this run only; it is passed on, not stored as a setting here.
    r.whole = parser_.isSet(whole_);
    r.files = parser_.positionalArguments();
    // optionNames() rather than isSet(): --live is only known where the window adds it.
    if (parser_.optionNames().contains(QStringLiteral("live"))) {
        // With --live the only positional argument allowed is DEVICE, so two or more are refused.
        if (r.files.size() > 1) return refuse(QStringLiteral("--live takes at most one DEVICE"));
    }
    // More than two files (as a file manager may hand over) are for the window to tell about.
    return r;
}

} // namespace tavo::app
