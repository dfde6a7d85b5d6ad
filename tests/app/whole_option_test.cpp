// "Whole recordings" outside the window: --whole for one run, the setting remembered.
#include "app/command_line.h"
#include "app/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::app {
namespace {

// Each case uses a fresh CommandLine. --whole sets whole wherever it appears among the options,
// even after an option that takes a value, and it leaves the file list as it was.
TEST(WholeOption, OnlyWholeTurnsItOn) {
    struct Case {
        QStringList args;
        bool whole;
    };
    const Case cases[] = {
        {{"tavo", "long.wav"}, false},
        {{"tavo", "--whole", "long.wav"}, true},
        {{"tavo", "--n", "16384", "--whole", "long.wav"}, true},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        const CommandLineResult r = cl.parse(c.args);
        EXPECT_TRUE(r.run) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.whole, c.whole) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.files, QStringList{"long.wav"});
    }
    CommandLine cl;
    // The option must also appear in the --help text, and in brackets in the usage line.
    EXPECT_TRUE(cl.parse({"tavo", "--help"}).out.contains("--whole"));
    EXPECT_TRUE(cl.usageLine().contains("[--whole]"));
}

TEST(WholeOption, TheSettingIsOffUntilTurnedOnAndSurvivesARestart) {
    QTemporaryDir dir;
    // QSettings' user-scope INI files go to the fresh, empty temporary directory. Each check
    // builds a new Settings, so a value read back outlived the object that wrote it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    EXPECT_FALSE(Settings().wholeRecordings());
    Settings().setWholeRecordings(true);
    EXPECT_TRUE(Settings().wholeRecordings());
    Settings().setWholeRecordings(false);
    EXPECT_FALSE(Settings().wholeRecordings());
}

} // namespace
} // namespace tavo::app
