#pragma once
// The texts the live source shows (the English forms are in the translation table).

namespace tavo::livetext {

inline constexpr const char* kTitle = "サウンドカード";
inline constexpr const char* kInputStopped = "サウンド入力が止まりました: ";
inline constexpr const char* kOutputStopped = "サウンド出力が止まりました: ";
inline constexpr const char* kNoDevices = "サウンドデバイスがありません";

} // namespace tavo::livetext
