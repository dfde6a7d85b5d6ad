/*
 * Finds the right-click help of a control from its name and index, trying in turn a table that
 * ignores the index, a table keyed by name and index, and texts joined from pieces, several of
 * them taken from the panel's current frame captions. The first match wins. nullopt means no help,
 * and that is also what a per-channel control gets for an index other than 0 or 1.
 */
#include "help/help_text.h"

#include <array>
#include <cstddef>

namespace tavo {

namespace {

// Matched on name alone, before any other rule, so a name listed here never gets an indexed or
// built text.
struct FixedText {
    std::string_view control;
    std::string_view text;
};

// Controls whose text does not depend on an index or on a caption.
constexpr std::array<FixedText, 31> kFixed{{
    {"cmdcrsp", "クロススペクトルを表示します"},
    {"cmdxfer", "伝達関数を表示します"},
    {"cmdcoh", "コヒレンス関数を表示します"},
    {"cmdnyq", "ナイキスト線図を表示します"},
    {"cmdsecond", "上画面を選択します"},
    {"cmdstart", "数値の取り込み、演算を開始します"},
    {"cmdpause", "数値の取り込み、演算を停止します"},
    {"cmdsave", "画面に表示されている曲線値をテキストファイルに保存します"},
    {"cmdylog", "関数の振幅、パワースペクトルの表示において縦軸を対数にします"},
    {"cmdxlog", "周波数軸の表示を対数にします"},
    {"cmdoct", "１／１オクターブ分析を行うとともに、表示範囲のオーバーオール値を求めます"},
    {"cmdgainup", "縦軸が対数の時、縦軸の表示範囲を広げます"},
    {"cmdgaindown", "縦軸が対数の時、縦軸の表示範囲を狭めます"},
    {"frafreq", "周波数軸、時間軸のレンジを調節します"},
    {"cmdseaon", "サーチ機能を有効にし、サーチラインを表示します"},
    {"cmdPup", "サンプリング点数を増やします"},
    {"cmdPdown", "サンプリング点数を減らします"},
    {"cmdavgon", "平均化機能を有効にします"},
    {"cmdavgreset", "現在までの平均化の結果をクリアします"},
    {"cmdtrion", "トリガーをかけます"},
    {"cmdtrimode", "トリガーの種類(REPEAT,SINGLE,ONEshot)を変更します"},
    {"cmdtriline", "トリガー条件の目安となるラインを表示します"},
    {"cmdtridelta", "トリガー条件の立ち上がり、立ち下がりを設定します"},
    {"cmdtrich", "トリガーの基準となる信号(ChA信号、ChB信号)を変更します"},
    {"cmd_Source", "入力を選択します。入力としてはTAVO付属のファンクションジェネレータか、外部の"
                   "wavまたはtextファイルが選択できます。"},
    {"cmd_UNIT", "入力電圧を指定された値で正規化します"},
    {"cmdgene", "取り込む時間軸データをファンクションジェネレータ（プログラム）で発生させます"},
    {"cmdfile", "ファイルから時間軸データを取り込みます"},
    {"cmdfileselect", "時間軸データが格納されたファイルを選択します"},
    {"cmdnull", "TAVO - Ver.1.3β  software two-channel FFT analyzer"},
    {"cmdifft",
     "逆フーリエ変換します\n"
     "(下画面または中央画面にスペクトルまたは、伝達関数を選択してポーズをかけてからこのボタンを"
     "クリックして下さい)\n"
     "(計算結果を確認するためにはスペクトルの逆フーリエ変換の場合はそれぞれのChの時間軸波形を、"
     "伝達関数の逆フーリエ変換の場合はChBの時間軸波形を表示させて下さい)"},
}};

// Texts chosen by index.
struct IndexedText {
    // index must match exactly; other indexes of these controls get no text.
    std::string_view control;
    int index;
    std::string_view text;
};

constexpr std::string_view kSelected = "画面に選択されている関数の";
constexpr std::string_view kShow = "を表示します";

constexpr std::array<IndexedText, 8> kIndexed{{
    {"cmdmethod", 0, "高速フ－リエ変換によってフーリエスペクトルを計算します"},
    {"cmdmethod", 1, "普通の離散フーリエ変換によってフーリエスペクトルを計算します"},
    {"cmdwin", 0, "ウィンドウ関数としてレクタンギュラを選択します"},
    {"cmdwin", 1, "ウィンドウ関数としてハニングウィンドウを選択します"},
    {"cmdwin", 2, "ウィンドウ関数としてフォースウィンドウを選択します"},
    {"cmdavgmode", 0, "時間軸データについて平均化します"},
    {"cmdavgmode", 1, "パワースペクトルについて平均化します"},
    {"cmdavgmode", 2, "フーリエスペクトルについて平均化します"},
}};

// The view buttons' middle piece, by index.
constexpr std::array<std::string_view, 4> kViews{
    "振幅(スペクトルが選択されている場合はパワースペクトル)", "位相", "実部", "虚部"};

// Texts that follow a channel frame's caption.
struct ChannelText {
    // tail follows the caption of the asked channel's framode frame.
    std::string_view control;
    std::string_view tail;
};

constexpr std::array<ChannelText, 7> kChannel{{
    {"cmdtime", "の時間軸波形を表示します"},
    {"cmdspec", "のスペクトルを表示します"},
    {"cmdgfup", "に入力する周期関数の周波数を上げます"},
    {"cmdgfdown", "に入力する周期関数の周波数を下げます"},
    {"cmdgvup", "に入力する周期関数の電圧値を上げます"},
    {"cmdgvdown", "に入力する周期関数の電圧値を下げます"},
    {"cmdcorr", "の自己相関関数を表示します"},
}};

bool isChannel(int index) {
    return index == 0 || index == 1;
}

// Concatenates the pieces in order into one owned string.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string s;
    for (auto p : pieces) s += p;
    return s;
}

} // namespace

std::optional<std::string> helptext(const Panel& panel, std::string_view control, int index) {
    for (const auto& f : kFixed)
        if (f.control == control) return std::string(f.text);
    for (const auto& f : kIndexed)
        if (f.control == control && f.index == index) return std::string(f.text);

    // Index 2 of cmdcorr has its own text; indexes 0 and 1 fall through to the channel table.
    if (control == "cmdcorr" && index == 2) return join({"相互相関関数を", "表示します"});
    // cmdspect joins kSelected, the view for index 0 … 3 and kShow; its other indexes find nothing
    // below, as cmdspect is in no later table.
    if (control == "cmdspect" && index >= 0 && index < 4)
        return join({kSelected, kViews[static_cast<std::size_t>(index)], kShow});
    // The rest index the panel's per-channel arrays, so only 0 and 1 go on.
    if (!isChannel(index)) return std::nullopt;
    const auto i = static_cast<std::size_t>(index);

    // These texts open with the frame's current caption, so relabelling a frame changes its help.
    for (const auto& f : kChannel)
        if (f.control == control) return join({panel.framode[i].caption, f.tail});
    if (control == "frav") return join({panel.frav[i].caption, "の感度を調節します"});
    if (control == "cmdgsh")
        return join({"ここを押すと", panel.framode[i].caption,
                     "への入力波形が 正弦波→ステップ波→のこぎり波と変化します"});
    if (control == "cmdgs") {
        // An empty caption leaves the letter empty.
        const std::string& gene = panel.fragene[i].caption;
        // The generator's letter is the last character of its frame caption.
        const std::string_view letter =
            gene.empty() ? std::string_view{} : std::string_view(gene).substr(gene.size() - 1);
        return join({"ファンクションジェネレータ（発振器）", letter, "の電源のON,OFFを操作します"});
    }
    return std::nullopt;
}

} // namespace tavo
