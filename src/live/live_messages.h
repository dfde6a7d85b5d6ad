#pragma once
// The texts the live source shows.

namespace tavo::livetext {

inline constexpr const char* kTitle = "Sound card";
inline constexpr const char* kInputStopped = "The sound input stopped: ";
inline constexpr const char* kOutputStopped = "The sound output stopped: ";
inline constexpr const char* kNoDevices = "no sound devices";

} // namespace tavo::livetext
