#pragma once
// The texts the live source shows (the English forms are in the translation table).

namespace tavo::livetext {

inline constexpr const char* kTitle = "サウンドカード";
inline constexpr const char* kInputStopped = "サウンド入力が止まりました: ";
inline constexpr const char* kOutputStopped = "サウンド出力が止まりました: ";
inline constexpr const char* kNoDevices = "サウンドデバイスがありません";
// Why an input stopped, after kInputStopped.
inline constexpr const char* kNoSamples = "0.5秒間サンプルが届きません";
inline constexpr const char* kInputGone = "入力デバイスがなくなりました";
inline constexpr const char* kInputMoved = "サーバーが入力を別のデバイスに移しました";
// Why an output stopped, after kOutputStopped.
inline constexpr const char* kOutputGone = "出力デバイスがなくなりました";
// A device named on the command line or remembered that the server does not have; the
// devices it has follow on lines of their own.
inline constexpr const char* kNoSuchInput = "その名前の入力デバイスはありません: ";
inline constexpr const char* kInputsAre = "入力デバイス:";

} // namespace tavo::livetext
