#pragma once
// The texts and titles of the data-file messages shared by the readers and the dialog.

namespace tavo::filetext {

inline constexpr const char* kReadTitle = "ファイルの読み込み";
inline constexpr const char* kChooseTitle = "ファイルの選択";
inline constexpr const char* kTooMany = "データ点数が多すぎます";
inline constexpr const char* kFirstOnly = "最初の32,768点だけを読み込みます";
inline constexpr const char* kWaveInvalid = "このWAVEファイルは無効です";
inline constexpr const char* kWaveStereo = "このWAVEファイルはステレオです";
inline constexpr const char* kWaveStereoSlot = "[ChA, ChB]に読み込んで下さい";
inline constexpr const char* kSoundStereo = "このファイルはステレオです";
// A stereo file named beside another one outside the dialog.
inline constexpr const char* kSoundStereoPaired =
    "このファイルはステレオです。ChAとChBの両方になるので、1つだけで開いて下さい";
inline constexpr const char* kFormatUnsupported = "この形式のファイルは読み込めません";
// "このファイルは" + the channel count + "チャンネルです", then kTwoChannelsAtMost.
inline constexpr const char* kChannelsBefore = "このファイルは";
inline constexpr const char* kChannelsAfter = "チャンネルです";
inline constexpr const char* kTwoChannelsAtMost = "読み込めるのは2チャンネルまでです";
inline constexpr const char* kBadFrequency = "サンプリング周波数が正しくありません";
// A file that ends before the points its header gives: kCutBefore, the header's count,
// kCutMiddle, the points present, kCutAfter.
inline constexpr const char* kCutBefore = "ファイルが途中で切れています。ヘッダーの";
inline constexpr const char* kCutMiddle = "点のうち";
inline constexpr const char* kCutAfter = "点しかありません";
inline constexpr const char* kNumberTooLarge = "数値が大きすぎます";
inline constexpr const char* kPairLinesSkipped = "ChA,ChBの組にならない行を読み飛ばしました";
// Beneath "Data < N" for a text file that holds no number at all.
inline constexpr const char* kNoNumbers = "数値が1つもありません";
inline constexpr const char* kColumnsDiffer = "行によって列の数が違います";
// Named on the command line beyond the two a frame takes (ChA and ChB): the count follows.
inline constexpr const char* kTwoFilesAtMost =
    "開くのはChAとChBの2つのファイルまでです。3つ目からは開きませんでした";

// The last point index a channel may hold: 32,768 points.
inline constexpr int kMaxLast = 32767;
// The last point index of a whole recording: the address bar counts points in an int, so a
// recording holds at most 2,147,483,647 points.
inline constexpr int kWholeMaxLast = 2147483646;
inline constexpr const char* kWholeAtMost = "読み込めるのは2,147,483,647点までです";

} // namespace tavo::filetext
