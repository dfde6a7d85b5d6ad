/*
 * Checks the help texts that helptext gives for panel controls. Each row of a table names a
 * control, an index and the exact text expected, and becomes its own parameterised case. Further
 * tests check that some controls and out-of-range indices have no text, and that some texts are
 * built from the panel's frame captions. The last tests press the mouse on a control through the
 * analyzer, where a right press shows the help text, a release hides it, and a left press shows
 * nothing.
 */
#include "help/help_text.h"
#include "support/analyzer_fixture.h"

namespace tavo::test {
namespace {

// One table row. index is the control's second argument to helptext, so one control name can carry
// different texts, such as ChA, ChB or cross functions.
struct HelpCase {
    const char* control;
    int index;
    const char* text;
};
// GoogleTest finds this by name and uses it to print a failing parameter as control(index) rather
// than as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.control << "(" << c.index << ")";
}

class HelpTable : public ::testing::TestWithParam<HelpCase> {};

// A default Panel is used, so texts built from captions show the default ChA and ChB names.
TEST_P(HelpTable, EveryControlHasItsText) {
    const Panel panel;
    const auto text = helptext(panel, GetParam().control, GetParam().index);
    ASSERT_TRUE(text.has_value()) << GetParam().control << "(" << GetParam().index << ")";
    EXPECT_EQ(*text, GetParam().text);
}

// Index 2 marks the functions of both channels (cross correlation, cross spectrum, coherence).
// cmdspect 0 to 3 pick amplitude, phase, real and imaginary parts.
const HelpCase kCases[] = {
    {"cmdtime", 0, "ChAの時間軸波形を表示します"},
    {"cmdtime", 1, "ChBの時間軸波形を表示します"},
    {"cmdspec", 0, "ChAのスペクトルを表示します"},
    {"cmdspec", 1, "ChBのスペクトルを表示します"},
    {"cmdcorr", 0, "ChAの自己相関関数を表示します"},
    {"cmdcorr", 1, "ChBの自己相関関数を表示します"},
    {"cmdcorr", 2, "相互相関関数を表示します"},
    {"cmdcrsp", 2, "クロススペクトルを表示します"},
    {"cmdxfer", 0, "伝達関数を表示します"},
    {"cmdcoh", 2, "コヒレンス関数を表示します"},
    {"cmdnyq", 0, "ナイキスト線図を表示します"},
    {"cmdnull", 0, "TAVO - Ver.1.3β  software two-channel FFT analyzer"},
    {"cmdnull", 1, "TAVO - Ver.1.3β  software two-channel FFT analyzer"},
    {"cmdspect", 0,
     "画面に選択されている関数の振幅(スペクトルが選択されている場合はパワースペクトル)"
     "を表示します"},
    {"cmdspect", 1, "画面に選択されている関数の位相を表示します"},
    {"cmdspect", 2, "画面に選択されている関数の実部を表示します"},
    {"cmdspect", 3, "画面に選択されている関数の虚部を表示します"},
    {"cmdsecond", 0, "上画面を選択します"},
    {"cmdstart", 0, "数値の取り込み、演算を開始します"},
    {"cmdpause", 0, "数値の取り込み、演算を停止します"},
    {"cmdsave", 0, "画面に表示されている曲線値をテキストファイルに保存します"},
    {"cmdifft", 0,
     "逆フーリエ変換します\n("
     "下画面または中央画面にスペクトルまたは、伝達関数を選択してポーズをかけてから"
     "このボタンをクリックして下さい)\n("
     "計算結果を確認するためにはスペクトルの逆フーリエ変換の場合は"
     "それぞれのChの時間軸波形を、伝達関数の逆フーリエ変換の場合はChBの時間軸波形を表示させて下さい"
     ")"},
    {"cmdylog", 0, "関数の振幅、パワースペクトルの表示において縦軸を対数にします"},
    {"cmdxlog", 0, "周波数軸の表示を対数にします"},
    {"cmdoct", 0, "１／１オクターブ分析を行うとともに、表示範囲のオーバーオール値を求めます"},
    {"cmdgainup", 0, "縦軸が対数の時、縦軸の表示範囲を広げます"},
    {"cmdgaindown", 0, "縦軸が対数の時、縦軸の表示範囲を狭めます"},
    {"frafreq", 0, "周波数軸、時間軸のレンジを調節します"},
    {"frav", 0, "ChAの感度を調節します"},
    {"frav", 1, "ChBの感度を調節します"},
    {"cmdseaon", 0, "サーチ機能を有効にし、サーチラインを表示します"},
    {"cmdmethod", 0, "高速フ－リエ変換によってフーリエスペクトルを計算します"},
    {"cmdmethod", 1, "普通の離散フーリエ変換によってフーリエスペクトルを計算します"},
    {"cmdPup", 0, "サンプリング点数を増やします"},
    {"cmdPdown", 0, "サンプリング点数を減らします"},
    {"cmdwin", 0, "ウィンドウ関数としてレクタンギュラを選択します"},
    {"cmdwin", 1, "ウィンドウ関数としてハニングウィンドウを選択します"},
    {"cmdwin", 2, "ウィンドウ関数としてフォースウィンドウを選択します"},
    {"cmdavgon", 0, "平均化機能を有効にします"},
    {"cmdavgmode", 0, "時間軸データについて平均化します"},
    {"cmdavgmode", 1, "パワースペクトルについて平均化します"},
    {"cmdavgmode", 2, "フーリエスペクトルについて平均化します"},
    {"cmdavgreset", 0, "現在までの平均化の結果をクリアします"},
    {"cmdtrion", 0, "トリガーをかけます"},
    {"cmdtrimode", 0, "トリガーの種類(REPEAT,SINGLE,ONEshot)を変更します"},
    {"cmdtriline", 0, "トリガー条件の目安となるラインを表示します"},
    {"cmdtridelta", 0, "トリガー条件の立ち上がり、立ち下がりを設定します"},
    {"cmdtrich", 0, "トリガーの基準となる信号(ChA信号、ChB信号)を変更します"},
    {"cmd_Source", 0,
     "入力を選択します。入力としてはTAVO付属のファンクションジェネレータか、外部のwavまたはtext"
     "ファイルが選択できます。"},
    {"cmd_UNIT", 0, "入力電圧を指定された値で正規化します"},
    {"cmdgene", 0, "取り込む時間軸データをファンクションジェネレータ（プログラム）で発生させます"},
    {"cmdfile", 0, "ファイルから時間軸データを取り込みます"},
    {"cmdfileselect", 0, "時間軸データが格納されたファイルを選択します"},
    {"cmdgs", 0, "ファンクションジェネレータ（発振器）Aの電源のON,OFFを操作します"},
    {"cmdgs", 1, "ファンクションジェネレータ（発振器）Bの電源のON,OFFを操作します"},
    {"cmdgsh", 0, "ここを押すとChAへの入力波形が 正弦波→ステップ波→のこぎり波と変化します"},
    {"cmdgsh", 1, "ここを押すとChBへの入力波形が 正弦波→ステップ波→のこぎり波と変化します"},
    {"cmdgfup", 0, "ChAに入力する周期関数の周波数を上げます"},
    {"cmdgfup", 1, "ChBに入力する周期関数の周波数を上げます"},
    {"cmdgfdown", 0, "ChAに入力する周期関数の周波数を下げます"},
    {"cmdgfdown", 1, "ChBに入力する周期関数の周波数を下げます"},
    {"cmdgvup", 0, "ChAに入力する周期関数の電圧値を上げます"},
    {"cmdgvup", 1, "ChBに入力する周期関数の電圧値を上げます"},
    {"cmdgvdown", 0, "ChAに入力する周期関数の電圧値を下げます"},
    {"cmdgvdown", 1, "ChBに入力する周期関数の電圧値を下げます"},
};

// Names each case, for example cmdtime_0. GoogleTest needs these names to be unique, so each
// control and index pair may appear only once.
INSTANTIATE_TEST_SUITE_P(AllControls, HelpTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.control) + "_" + std::to_string(info.param.index);
});

TEST(HelpText, ControlsWithoutHelpHaveNone) {
    const Panel panel;
    for (const char* name : {"hssearch", "lblavg", "picfore", "ledstart", "txtgf", "vstrange"})
        EXPECT_FALSE(helptext(panel, name, 0).has_value()) << name;
    // Indices just past the table's last ones give no text: cmdspect stops at 3, and cmdtime at 1.
    EXPECT_FALSE(helptext(panel, "cmdspect", 4).has_value());
    EXPECT_FALSE(helptext(panel, "cmdtime", 2).has_value());
}

// The generator text takes only the "X" from "GenX", not the whole caption, while the ChA text
// takes all of "CH1".
TEST(HelpText, BuiltTextsFollowTheFrameCaptions) {
    Panel panel;
    panel.framode[0].caption = "CH1";
    panel.fragene[1].caption = "GenX";
    EXPECT_EQ(*helptext(panel, "cmdtime", 0), "CH1の時間軸波形を表示します");
    EXPECT_EQ(*helptext(panel, "cmdgs", 1),
              "ファンクションジェネレータ（発振器）Xの電源のON,OFFを操作します");
}

using ContextHelp = AnalyzerTest;

TEST_F(ContextHelp, RightPressShowsReleaseHidesAndNothingRuns) {
    // The last argument 2 is the right button here, as the test name has it, and 1 is the left
    // button in the next test.
    a.help_mousedown("cmdpause", 0, 2);
    EXPECT_TRUE(host.helpShown);
    EXPECT_EQ(host.helpText, "数値の取り込み、演算を停止します");
    // paused stays false, which shows that pressing cmdpause for help does not pause.
    EXPECT_FALSE(a.paused); // the button's action did not run
    a.help_mouseup();
    EXPECT_FALSE(host.helpShown);
}

TEST_F(ContextHelp, LeftPressShowsNothing) {
    a.help_mousedown("cmdstart", 0, 1);
    EXPECT_FALSE(host.helpShown);
    // Even a right press shows nothing on a control with no help text.
    a.help_mousedown("hssearch", 0, 2); // no help for scroll bars
    EXPECT_FALSE(host.helpShown);
}

} // namespace
} // namespace tavo::test
