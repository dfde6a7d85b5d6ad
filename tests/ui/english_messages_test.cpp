// What the engine really shows, with its file names, line numbers and suffixes, reads without
// Japanese in English mode: each case drives a real path and every message, title and prompt it
// raises goes through the table as the window shows it.
#include "files/file_fixtures.h"
#include "files/file_messages.h"
#include "instrument/save_chooser.h"
#include "instrument/wave_reader.h"
#include "japanese_text.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"
#include "ui/english.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

// Points slot 0 at the path and its base name, then returns readtext()'s result. The cases use it
// only to trigger the messages it raises.
int readText(Analyzer& a, const std::string& path) {
    a.inslot = 0;
    a.infile[0] = path;
    a.inbase[0] = std::filesystem::path(path).filename().string();
    return a.readtext();
}

// n lines of "0.5", used to pad files to a chosen number of points.
std::string samples(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "0.5\n";
    return s;
}

struct Case {
    const char* name;
    std::function<void(Bench&, const TempDir&)> run;
};

// Each case drives one real path on a fresh Bench and TempDir, so messages from one case never
// reach the next.
const Case kCases[] = {
    {"zero sampling frequency",
     [](Bench& b, const TempDir& d) { readText(b.a, d.write("zero.txt", "0\n" + samples(300))); }},
    {"a number too large on a line",
     [](Bench& b, const TempDir& d) {
         // 1e999 overflows a double, giving the too-large-number message.
         readText(b.a, d.write("big.txt", "1000\n1\n1e999\n" + samples(300)));
     }},
    {"fewer points than a frame",
     [](Bench& b, const TempDir& d) { readText(b.a, d.write("few.txt", "1000\n" + samples(9))); }},
    {"more points than are read",
     [](Bench& b, const TempDir& d) {
         readText(b.a, d.write("many.txt", "1000\n" + samples(40000)));
     }},
    {"a file that is not there",
     [](Bench& b, const TempDir& d) { readText(b.a, d.file("missing.txt")); }},
    {"a WAVE file of no known kind",
     [](Bench& b, const TempDir& d) {
         // 64 bytes of 'x' form no known WAVE header.
         checkwave(b.host, d.write("odd.wav", std::string(64, 'x')), 10);
     }},
    {"a stereo WAVE file for one channel",
     [](Bench& b, const TempDir& d) {
         WaveSpec w;
         w.chans = 2;
         w.data.assign(4096, 0);
         checkwave(b.host, d.write("stereo.wav", makeWave(w)), 10);
     }},
    {"saving over an existing file",
     [](Bench& b, const TempDir& d) {
         const std::string target = d.write("old.csv", "old\r\n");
         // Answering No to the overwrite question keeps the old file. onChooseSave then scripts
         // the save chooser: choose the option, type the target name and press OK.
         b.host.answers = {MessageAnswer::No};
         b.host.onChooseSave = [target](SaveChooser& chooser) {
             chooser.chfra_click(0, true);
             chooser.txtFileName_change(0, target);
             chooser.cmdOK_click();
         };
         b.a.cmdsave_click();
     }},
    {"a text file without a number",
     [](Bench& b, const TempDir& d) { readText(b.a, d.write("words.txt", "no\nnumbers\n")); }},
    {"a stereo file named beside another",
     [](Bench& b, const TempDir& d) {
         WaveSpec w;
         w.chans = 2;
         w.data.assign(4096, 0);
         // Opening two files together reaches the messages that name both of them.
         b.a.openfiles(
             {d.write("a.txt", "1000\n" + samples(300)), d.write("stereo.wav", makeWave(w))});
     }},
    {"a text file and a short WAVE file together",
     [](Bench& b, const TempDir& d) {
         WaveSpec w;
         w.data.assign(40, 0);
         // Only 40 bytes of WAVE data, too short to read as a frame.
         b.a.openfiles({d.write("a.txt", "1000\n" + samples(300)), d.write("b.wav", makeWave(w))});
     }},
    {"an unsuitable normalizing unit",
     [](Bench& b, const TempDir&) {
         // "abc" is the scripted answer to the unit prompt, and it is not a usable unit.
         b.host.inputs = {std::string("abc")};
         b.a.cmd_UNIT_click();
     }},
};

TEST(EnglishMessages, EveryMessageARealPathShowsIsEnglish) {
    const ui::EnglishText english;
    for (const Case& c : kCases) {
        // Files opened by name leave the working directory in their folder.
        const KeepCwd cwd;
        Bench bench;
        const TempDir dir;
        c.run(bench, dir);
        std::vector<std::string> shown;
        // Texts, titles and prompts all go through the table, since each one is what the window
        // would show.
        for (const ShownMessage& m : bench.host.messages) {
            shown.push_back(m.text);
            shown.push_back(m.title);
        }
        shown.insert(shown.end(), bench.host.prompts.begin(), bench.host.prompts.end());
        // A case that shows nothing would pass the Japanese check without testing anything, so it
        // fails here first.
        EXPECT_FALSE(shown.empty()) << c.name << ": the path showed nothing";
        for (const std::string& text : shown) {
            const QString english_text = english.translate(QString::fromStdString(text));
            EXPECT_FALSE(hasJapanese(english_text)) << c.name << ": " << english_text.toStdString();
        }
    }
}

// The error numbers keep their numbers and say what they mean; the short-data message says how
// short; a file without numbers says so.
TEST(EnglishMessages, ErrorNumbersSayWhatTheyMean) {
    const ui::EnglishText english;
    struct Case {
        const char* shown;
        const char* english;
    };
    // Each input is looked up as the engine shows it, including the file-name line before an error
    // number and a Japanese line after the short-data text.
    for (const Case c : {Case{"/x/a.csv\nError 53", "/x/a.csv\nError 53 (file not found)"},
                         {"Error 75", "Error 75 (a folder, device or pipe — not a file)"},
                         {"Error 76", "Error 76 (folder not found)"},
                         {"Error 70", "Error 70 (permission denied)"},
                         {"Error 61", "Error 61 (disk full)"},
                         {"Error 62", "Error 62 (the file ends before its data)"},
                         {"Error 6", "Error 6 (a number is too large)"},
                         {"a.txt\nData < 512", "a.txt\nData < 512 (fewer than 512 points)"},
                         {"a.txt\nData < 256\n数値が1つもありません",
                          "a.txt\nData < 256 (fewer than 256 points)\nThe file holds no numbers"}})
        EXPECT_EQ(english.translate(QString::fromUtf8(c.shown)).toStdString(), c.english);

    // The reader adds the line only when the file holds no number at all.
    for (const bool none : {true, false}) {
        Bench bench;
        const TempDir dir;
        // "words" holds no number at all. "1000\n1\n2\n" holds numbers but too few. Each raises
        // exactly one message, and only the first carries kNoNumbers.
        readText(bench.a, dir.write("f.txt", none ? std::string("words\n") : "1000\n1\n2\n"));
        ASSERT_EQ(bench.host.messages.size(), 1u);
        EXPECT_EQ(bench.host.messages[0].text.find(filetext::kNoNumbers) != std::string::npos,
                  none);
    }
}

} // namespace
} // namespace tavo::test
