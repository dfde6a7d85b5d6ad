// Every Japanese text the engine shows has an English form in the table.
#include "files/file_messages.h"
#include "help/help_text.h"
#include "instrument/analyzer.h"
#include "instrument/file_chooser.h"
#include "instrument/save_chooser.h"
#include "japanese_text.h"
#include "live/live_messages.h"
#include "ui/english.h"

#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

using test::hasJapanese;

// Converts with QString::fromStdString, which reads the bytes as UTF-8, so the Japanese literals
// below arrive as real characters rather than bytes.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

TEST(English, EveryHelpTextOfEveryControlHasAnEnglishForm) {
    const EnglishText english;
    // helptext is given the panel, so the frame captions are set to plain ASCII names before any
    // help text is fetched; none of the Japanese that the test looks for can come from them.
    Panel panel;
    panel.framode[0].caption = "ChA";
    panel.framode[1].caption = "ChB";
    panel.frav[0].caption = "ChA";
    panel.frav[1].caption = "ChB";
    panel.fragene[0].caption = "GeneratorA";
    panel.fragene[1].caption = "GeneratorB";
    // Each name is looked up with indexes 0 to 3; a control can have text at some indexes and none
    // at others.
    const char* controls[] = {
        "cmdtime",     "cmdspec",    "cmdcorr",       "cmdcrsp",    "cmdxfer",     "cmdcoh",
        "cmdnyq",      "cmdnull",    "cmdspect",      "cmdsecond",  "cmdstart",    "cmdpause",
        "cmdsave",     "cmdifft",    "cmdylog",       "cmdxlog",    "cmdoct",      "cmdgainup",
        "cmdgaindown", "frafreq",    "frav",          "cmdseaon",   "cmdmethod",   "cmdPup",
        "cmdPdown",    "cmdwin",     "cmdavgon",      "cmdavgmode", "cmdavgreset", "cmdtrion",
        "cmdtrimode",  "cmdtriline", "cmdtridelta",   "cmdtrich",   "cmd_Source",  "cmd_UNIT",
        "cmdgene",     "cmdfile",    "cmdfileselect", "cmdgs",      "cmdgsh",      "cmdgfup",
        "cmdgfdown",   "cmdgvup",    "cmdgvdown"};
    int texts = 0;
    for (const char* control : controls) {
        for (int index = 0; index < 4; ++index) {
            const auto text = helptext(panel, control, index);
            // helptext gives an empty result where the control has no text at that index; those
            // are skipped and not counted.
            if (!text) continue;
            ++texts;
            const QString shown = english.translate(q(*text));
            EXPECT_FALSE(hasJapanese(shown))
                << control << "(" << index << "): " << shown.toStdString();
            // Translation must keep the line count: a three-line help text must still have three
            // lines in English, with its two newlines kept.
            EXPECT_EQ(shown.count('\n'), q(*text).count('\n'));
        }
    }
    // A floor on how many texts were found, so the test cannot pass with nothing checked if
    // helptext stops finding the controls.
    EXPECT_GE(texts, 45);
}

TEST(English, EveryMessageAndCaptionHasAnEnglishForm) {
    const EnglishText english;
    // An ASCII path put before messages the way callers build them; a path line passes through
    // translation unchanged, as the next test shows for "/a/b.txt".
    const std::string file = "/data/x.txt";
    // Messages are built the way the program joins them: path, newline, one or more message lines,
    // sometimes a number in parentheses at the end, e.g. kNumberTooLarge with " (12行目)".
    const std::string texts[] = {
        filetext::kReadTitle,
        filetext::kChooseTitle,
        FileChooser::kCaption,
        SaveChooser::caption,
        file + "\n" + filetext::kTooMany + "\n" + filetext::kFirstOnly,
        file + "\n" + filetext::kWaveInvalid,
        file + "\n" + filetext::kWaveStereo + "\n" + filetext::kWaveStereoSlot,
        file + "\n" + filetext::kBadFrequency,
        file + "\n" + filetext::kNumberTooLarge + " (12行目)",
        file + "\n" + filetext::kPairLinesSkipped + " (最初は102行目)",
        file + "\n" + filetext::kColumnsDiffer + " (501行目)",
        std::string(filetext::kTwoFilesAtMost) + " (3)",
        "/MEDIA にアクセスできません\nデバイスの準備が出来ていません",
        "[ChA,ChB]にファイルが選択されていません",
        "[Frame2]にファイルが選択されていません",
        file + "\nこのファイルはすでに存在します\n上書きしますか？",
        "正規化単位量を入力してください",
        "正規化単位",
        "不適当な値が入力されました",
        "不適当な値",
        std::string(livetext::kInputStopped) + livetext::kNoSamples,
        std::string(livetext::kInputStopped) + livetext::kInputGone,
        std::string(livetext::kInputStopped) + livetext::kInputMoved,
        std::string(livetext::kOutputStopped) + livetext::kOutputGone,
        std::string(livetext::kNoSuchInput) + "nosuch\n" + livetext::kInputsAre,
    };
    for (const std::string& t : texts) {
        const QString shown = english.translate(q(t));
        EXPECT_FALSE(hasJapanese(shown)) << shown.toStdString();
    }
}

// One translation case: the input text and the exact English expected for it.
struct Line {
    const char* japanese;
    const char* english;
};

TEST(English, LinesArePutIntoEnglishWholeOrWithTheirPiece) {
    const EnglishText english;
    const Line lines[] = {
        {"/a/b.txt", "/a/b.txt"},
        {"Data < 256", "Data < 256 (fewer than 256 points)"},
        {"このWAVEファイルはステレオです", "This WAVE file is stereo"},
        {"数値が大きすぎます (7行目)", "A number is too large (line 7)"},
        {"数値が大きすぎます", "A number is too large"},
        {"[ChB]にファイルが選択されていません", "No file is selected for [ChB]"},
        {"ChAの感度を調節します", "Sets the sensitivity of ChA"},
        {"", ""},
    };
    for (const Line& l : lines)
        EXPECT_EQ(english.translate(QString::fromUtf8(l.japanese)), QString::fromUtf8(l.english))
            << l.japanese;
    // Each line of a multi-line text is translated on its own: the path line stays and only the
    // second line changes.
    EXPECT_EQ(english.translate(QString::fromUtf8("/x.wav\nこのWAVEファイルは無効です")),
              "/x.wav\nThis WAVE file is not valid");
}

TEST(English, ATableGivenAsTextIsReadWithItsComments) {
    // Table text: "#" starts a comment, blank lines are skipped, a tab separates Japanese from
    // English, a trailing "\r" is dropped, %1 marks a piece carried over, and a line without a tab
    // ("broken") adds no entry.
    const EnglishText table(
        QString::fromUtf8("# comment\n\nはい\tyes\r\n%1です\tit is %1\nbroken\n"));
    // Only the "はい" and "%1です" lines become entries, hence 2.
    EXPECT_EQ(table.japaneseTexts().size(), 2);
    EXPECT_EQ(table.translate(QString::fromUtf8("はい")), "yes");
    // "%1です" matches "猫です" with %1 = "猫", which is put into "it is %1".
    EXPECT_EQ(table.translate(QString::fromUtf8("猫です")), "it is 猫");
    // A text with no entry comes back unchanged.
    EXPECT_EQ(table.translate("broken"), "broken");
}

TEST(English, TheLanguageFollowsItsCode) {
    Language l = Language::Japanese;
    EXPECT_TRUE(parseLanguage("en", l));
    EXPECT_EQ(l, Language::English);
    EXPECT_TRUE(parseLanguage("ja", l));
    EXPECT_EQ(l, Language::Japanese);
    // An unknown code returns false and leaves l as it was, still Japanese from the line before.
    EXPECT_FALSE(parseLanguage("de", l));
    EXPECT_EQ(l, Language::Japanese);
    EXPECT_EQ(languageCode(Language::English), "en");
}

} // namespace
} // namespace tavo::ui
