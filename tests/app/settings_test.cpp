// Remembered settings: a round trip through the file, and defaults from a damaged one.
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::app {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    SettingsTest() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path()); }
    QString file() const { return dir.filePath("TAVO/tavo.ini"); }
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
    again.setAmplitudeCorrection(false);
    again.sync();
    EXPECT_FALSE(Settings().amplitudeCorrection());
}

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
            s.setZoom(1.25);
            s.sync();
        }
        Settings after;
        EXPECT_EQ(after.zoom(), 1.25);
    }
}

} // namespace
} // namespace tavo::app
