// Sound files named outside the dialog (command line, dropped on the window) go to the slot
// their channels fit: mono to ChA, stereo to "ChA, ChB", as WAVE files do.
#include "file_fixtures.h"
#include "sound_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

namespace tavo::test {
namespace {

TEST(OpenSoundFiles, GoToTheSlotTheirChannelsFit) {
    struct Case {
        const char* name;
        const char* file;
        int chans;
        int inslot;
        const char* message; // the line after the path, when refused
    };
    const Case cases[] = {
        {"mono FLAC", "m.flac", 1, 10, nullptr},
        {"stereo FLAC", "s.flac", 2, 15, nullptr},
        {"mono 24-bit WAVE", "m24.wav", 1, 10, nullptr},
        {"stereo 24-bit WAVE", "s24.wav", 2, 15, nullptr},
        {"three channels", "t.flac", 3, -1, "このファイルは3チャンネルです"},
        {"text named as AIFF", "n.aiff", 0, -1, "この形式のファイルは読み込めません"},
    };
    KeepCwd cwd;
    TempDir dir;
    for (const Case& c : cases) {
        const std::string p = dir.file(c.file);
        const std::string name = c.file;
        if (c.chans == 0)
            dir.write(c.file, textData(1000, ramp(300)));
        else if (name.ends_with(".wav"))
            writeWave(p, spec(c.chans, 1, 24, pcm24(scaled(reference(300, c.chans), 8))));
        else
            writeSound(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, c.chans, kRate,
                       scaled(reference(300, c.chans), 16));
        Bench b;
        b.a.openfiles({p});
        EXPECT_EQ(b.a.inslot, c.inslot) << c.name;
        if (c.message) {
            EXPECT_EQ(b.a.source, "gene") << c.name;
            ASSERT_FALSE(b.host.messages.empty()) << c.name;
            const std::string start = p + "\n" + c.message;
            EXPECT_EQ(b.host.messages[0].text.substr(0, start.size()), start) << c.name;
        } else {
            EXPECT_TRUE(b.host.messages.empty()) << c.name;
            EXPECT_EQ(b.a.source, "file") << c.name;
            EXPECT_EQ(b.a.filelast, 299) << c.name;
            EXPECT_EQ(b.a.filedata(3, 0),
                      reference(300, c.chans)[3 * static_cast<std::size_t>(c.chans)] / 32768.0)
                << c.name;
        }
    }
}

} // namespace
} // namespace tavo::test
