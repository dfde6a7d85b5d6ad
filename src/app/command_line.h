#pragma once
// The command line: tavo [--zoom PERCENT] [--lang ja|en] [--n N] [--method normal|fast|fft]
// [FILE [FILE2]], with --help and
// --version, read by the toolkit's parser. Further options are added to parser() before
// parse() by the parts of the program that need them.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavo::app {

struct CommandLineResult {
    // Run: start the window; otherwise exit at once with exitCode after printing.
    bool run = true;
    int exitCode = 0;
    QString out;                     // for stdout (--help, --version)
    QString err;                     // for stderr (a usage line after an unknown or bad option)
    std::optional<double> zoom;      // 1.0 = 100 %
    std::optional<QString> language; // "ja" or "en"
    std::optional<int> frameLength;  // N, one of the Analysis menu's lengths
    std::optional<QString> method;   // "Normal", "Fast" or "FFT"
    bool whole = false;              // --whole: data files read whole, for this run
    QStringList files;               // zero, one or two data files
};

class CommandLine {
  public:
    // Needs the application's name and version set (QCoreApplication).
    CommandLine();
    QCommandLineParser& parser() { return parser_; }
    // Reads arguments (the program name first).
    CommandLineResult parse(const QStringList& arguments);
    // One line: "Usage: tavo [options] [FILE [FILE2]]".
    QString usageLine() const;

  private:
    QCommandLineParser parser_;
    QCommandLineOption zoom_, lang_, n_, method_, whole_, help_, version_;
};

} // namespace tavo::app
