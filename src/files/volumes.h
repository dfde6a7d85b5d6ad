#pragma once
// The drive list of this platform: the mounted volumes, by their mount points.

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// Mount points listed in the text of /proc/mounts, without the kernel's pseudo file systems,
// "/" first and the rest sorted.
std::vector<std::string> parseMounts(std::string_view procMounts);
// The mounted volumes of this machine ("/" alone when they cannot be listed).
std::vector<std::string> mountedVolumes();
// Index of the volume that holds path (the longest mount point above it); 0 when none does.
std::size_t volumeOf(const std::vector<std::string>& volumes, std::string_view path);

} // namespace tavo
