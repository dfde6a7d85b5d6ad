// Remembered settings: a round trip through the file, and defaults from a damaged one.
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace tavo::app {
namespace {

// Each test writes its INI under a temporary folder of its own.
class SettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    SettingsTest() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path()); }
    // Settings must end up in TAVO/tavo.ini there; ChoicesSurviveARestart checks fileName against
    // it.
    QString file() const { return dir.filePath("TAVO/tavo.ini"); }
    // Truncates, so no bytes from an earlier damage case remain.
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(dir.filePath("TAVO"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(SettingsTest, AMissingFileGivesTheDefaults) {
    Settings s;
    EXPECT_EQ(s.zoom(), std::nullopt);
    EXPECT_EQ(s.language(), std::nullopt);
    EXPECT_TRUE(s.folder("files").isEmpty());
    EXPECT_FALSE(s.amplitudeCorrection());
    EXPECT_EQ(s.value("audio/input", "default").toString(), "default");
}

// The first Settings goes out of scope before the second is made, so each value is read back from
// the file.
TEST_F(SettingsTest, ChoicesSurviveARestart) {
    {
        Settings s;
        s.setZoom(2.5);
        s.setLanguage("en");
        s.setFolder("files", dir.path());
        s.setFolder("pictures", QDir::tempPath());
        s.setValue("audio/input", "card 2");
        s.setAmplitudeCorrection(true);
        EXPECT_EQ(s.fileName(), file());
    }
    Settings again;
    EXPECT_EQ(again.zoom(), 2.5);
    EXPECT_EQ(again.language(), "en");
    EXPECT_EQ(again.folder("files"), dir.path());
    EXPECT_EQ(again.folder("pictures"), QDir::tempPath());
    EXPECT_EQ(again.value("audio/input").toString(), "card 2");
    EXPECT_TRUE(again.amplitudeCorrection());
    // A false value is written and read back as false.
    again.setAmplitudeCorrection(false);
    again.sync();
    EXPECT_FALSE(Settings().amplitudeCorrection());
}

// Only the zooms the View menu offers are remembered and read back; anything else (0: the
// screen's zoom, Ctrl+0) forgets the choice.
TEST_F(SettingsTest, OnlyZoomStepsAreRemembered) {
    const struct {
        QByteArray stored;
        std::optional<double> read;
    } files[] = {{"350", 3.5},          {"400", 4.0},          {"100", 1.0},
                 {"225", std::nullopt}, {"175", std::nullopt}, {"450", std::nullopt},
                 {"2.5", std::nullopt}};
    for (const auto& f : files) {
        // A folder of its own each: the toolkit keeps a file it read as long as its time and
        // size stay the same.
        QTemporaryDir own;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, own.path());
        QDir().mkpath(own.filePath("TAVO"));
        QFile ini(own.filePath("TAVO/tavo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[view]\nzoom=" + f.stored + "\n");
        ini.close();
        // Zoom is stored as a percentage: "350" reads as 3.5. "2.5" is no step, so it reads as
        // nothing.
        EXPECT_EQ(Settings().zoom(), f.read) << f.stored.constData();
    }
    // Back to the fixture's folder for the write-then-read checks.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    // Each pass first stores 3.5, so nothing read afterwards shows that 2.25 (no step) or 0 forgot
    // the setting.
    for (const double zoom : {2.25, 0.0}) {
        {
            Settings s;
            s.setZoom(3.5);
        }
        EXPECT_EQ(Settings().zoom(), 3.5);
        {
            Settings s;
            s.setZoom(zoom);
        }
        EXPECT_EQ(Settings().zoom(), std::nullopt) << zoom;
    }
}

// A label for SCOPED_TRACE and the bytes the damaged file holds.
struct Damage {
    const char* what;
    QByteArray bytes;
};

TEST_F(SettingsTest, ADamagedFileFallsBackToTheDefaultsAndIsReplacedByTheNextChoice) {
    const Damage damages[] = {
        {"odd values", "[view]\nzoom=777\nlanguage=klingon\n[folders]\nfiles=/no/such/folder\n"
                       "[analysis]\namplitudecorrection=maybe\n"},
        {"not numbers", "[view]\nzoom=abc\nlanguage=\n"},
        {"garbage", QByteArray("\x00\xff\xfe[[[\n=\n\x01\x02zoom=200\n", 20)},
        {"half a section", "[view\nzoom=200\n"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        writeFile(d.bytes);
        {
            Settings s;
            EXPECT_EQ(s.zoom(), std::nullopt);
            EXPECT_EQ(s.language(), std::nullopt);
            EXPECT_TRUE(s.folder("files").isEmpty());
            EXPECT_FALSE(s.amplitudeCorrection());
            // With the defaults in place, a new choice must overwrite the damaged file, so the
            // next Settings reads 1.25.
            s.setZoom(1.25);
            s.sync();
        }
        Settings after;
        EXPECT_EQ(after.zoom(), 1.25);
    }
}

} // namespace
} // namespace tavo::app
