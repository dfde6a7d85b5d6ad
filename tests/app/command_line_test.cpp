// The command line: options, files, and what refuses to start.
#include "app/command_line.h"
#include "ui/zoom_steps.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tavo::app {
namespace {

// Args follow the program name. zoom, language and files are compared only when run is true. zoom
// is a factor, so "150" gives 1.5.
struct Case {
    QStringList args;
    bool run;
    int exitCode;
    std::optional<double> zoom;
    std::optional<QString> language;
    QStringList files;
};
// Lets gtest name a failing case by its joined arguments instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.args.join(' ').toStdString();
}

// Percentages outside the steps (175, 225, 450), non-numbers, a missing value and an unknown
// language are refused with exit 2. --help and --version stop with exit 0.
const Case kCases[] = {
    {{}, true, 0, {}, {}, {}},
    {{"a.txt"}, true, 0, {}, {}, {"a.txt"}},
    {{"a.wav", "b.wav"}, true, 0, {}, {}, {"a.wav", "b.wav"}},
    {{"--zoom", "150", "--lang", "en", "x.csv"}, true, 0, 1.5, "en", {"x.csv"}},
    {{"--zoom=300"}, true, 0, 3.0, {}, {}},
    {{"--lang", "ja"}, true, 0, {}, "ja", {}},
    {{"--no-such-option"}, false, 2, {}, {}, {}},
    {{"--zoom", "350"}, true, 0, 3.5, {}, {}},
    {{"--zoom", "400"}, true, 0, 4.0, {}, {}},
    {{"--zoom", "175"}, false, 2, {}, {}, {}},
    {{"--zoom", "225"}, false, 2, {}, {}, {}},
    {{"--zoom", "450"}, false, 2, {}, {}, {}},
    {{"--zoom", "big"}, false, 2, {}, {}, {}},
    {{"--zoom"}, false, 2, {}, {}, {}},
    {{"--lang", "de"}, false, 2, {}, {}, {}},
    {{"a", "b", "c"}, true, 0, {}, {}, {"a", "b", "c"}},
    {{"--help"}, false, 0, {}, {}, {}},
    {{"--version"}, false, 0, {}, {}, {}},
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsOptionsAndFiles) {
    const Case& c = GetParam();
    CommandLine cl;
    const CommandLineResult r = cl.parse(QStringList{"tavo"} + c.args);
    EXPECT_EQ(r.run, c.run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // A refusal must put the usage line on err and print nothing on out.
    if (!c.run && c.exitCode == 2) {
        EXPECT_TRUE(r.err.contains(cl.usageLine())) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        return;
    }
    EXPECT_TRUE(r.err.isEmpty());
    // For --help and --version only an empty err is required; their output is checked below.
    if (!c.run) return;
    EXPECT_EQ(r.zoom, c.zoom);
    EXPECT_EQ(r.language, c.language);
    EXPECT_EQ(r.files, c.files);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases));

// Exactly the zooms the View menu offers: every multiple of 25 % from 25 to 500 is tried.
TEST(CommandLine, ZoomTakesExactlyTheStepsAndNamesThemWhenRefusing) {
    // The exact list the refusal message and the help name. The loop below tries 20 percentages,
    // 25 to 500.
    const QString steps = QStringLiteral("100, 125, 150, 200, 250, 300, 350 or 400");
    for (int percent = 25; percent <= 500; percent += 25) {
        CommandLine cl;
        const CommandLineResult r = cl.parse({"tavo", "--zoom", QString::number(percent)});
        // isZoomStep sets each expectation, so the test follows whatever the steps are.
        const bool step = ui::isZoomStep(percent);
        EXPECT_EQ(r.run, step) << percent;
        if (step) {
            EXPECT_EQ(r.zoom, percent / 100.0);
        } else {
            EXPECT_TRUE(r.err.contains(
                QStringLiteral("unknown zoom: %1 (one of %2)").arg(percent).arg(steps)))
                << r.err.toStdString();
        }
    }
    // simplified() joins the help's wrapped lines, so the steps can match as one string.
    CommandLine cl;
    // The help wraps its lines.
    EXPECT_TRUE(cl.parse({"tavo", "--help"}).out.simplified().contains(steps));
}

TEST(CommandLine, HelpListsTheOptionsAndVersionNamesTheProgram) {
    CommandLine cl;
    const CommandLineResult help = cl.parse({"tavo", "--help"});
    for (const char* word : {"--zoom", "--lang", "--help", "--version", "FILE"})
        EXPECT_TRUE(help.out.contains(word)) << word;
    // Files and a live device are two ways to start: the synopsis says them apart.
    const QStringList synopsis = help.out.split(QLatin1Char('\n')).mid(0, 3);
    // The first three lines of the help are the synopsis.
    EXPECT_EQ(synopsis, (QStringList{"Usage: tavo [options] [FILE [FILE2]]",
                                     "       tavo [options] --live [DEVICE]",
                                     "       tavo --list-audio | --help | --version"}));
    const CommandLineResult version = cl.parse({"tavo", "--version"});
    // The name and version come from main's setApplicationName and setApplicationVersion.
    EXPECT_EQ(version.out, "tavo 1.2.3 (TAVO - Ver.1.3β)\n");
}

// The program itself, as a shell runs it.
struct ProgramRun {
    int code;
    QString out, err;
};
// Runs the built binary and waits up to 30 s. A timeout kills it and returns code -1, and so does
// an abnormal exit.
ProgramRun runTavo(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVO_BINARY), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, {}};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(TavoProgram, VersionHelpAndRefusalsWithoutADisplay) {
    // The child inherits this platform, which does not exist, so --version, --help and refusals
    // must finish without opening a display. The last line restores offscreen for later tests.
    qputenv("QT_QPA_PLATFORM", "none-such-platform");
    const ProgramRun version = runTavo({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("tavo ")) << version.out.toStdString();
    const ProgramRun help = runTavo({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--zoom"));
    const ProgramRun bad = runTavo({"--bogus"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains("Usage: tavo")) << bad.err.toStdString();
    // Two devices after --live are refused with exit 2, and the message points to --list-audio.
    const ProgramRun liveMany = runTavo({"--live", "a", "b"});
    EXPECT_EQ(liveMany.code, 2);
    EXPECT_TRUE(liveMany.err.contains("--live takes at most one DEVICE"))
        << liveMany.err.toStdString();
    EXPECT_TRUE(liveMany.err.contains("--list-audio")) << liveMany.err.toStdString();
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

TEST(TavoProgram, ListAudioWithoutASoundServerSaysSoAndFails) {
    // A server address nobody answers on, and nothing a client could start.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavo-test/native");
    const ProgramRun r = runTavo({"--list-audio"});
    // Unset at once, so later runs from this process do not inherit the dead address.
    qunsetenv("PULSE_SERVER");
    // 1, not the usage code 2: the arguments were fine, but the server was not there.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("no sound server answered")) << r.err.toStdString();
}

} // namespace
} // namespace tavo::app
