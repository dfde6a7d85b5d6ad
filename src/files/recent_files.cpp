/*
 * Keeps the groups of files loaded lately, newest first, at most kMost and none twice, and turns
 * one group into the names without folders that a menu or title shows.
 */
#include "files/recent_files.h"

#include <algorithm>
#include <filesystem>

namespace tavo {

RecentFiles::RecentFiles(const std::vector<Entry>& remembered) {
    // Oldest first, so that each add puts the newer ones before it.
    for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) add(*it);
}

void RecentFiles::add(const Entry& files) {
    if (files.empty() ||
        std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.empty(); }))
        return;
    // Equal means the same paths in the same order, so loading again moves an entry to the front:
    // [A, B, C] plus B gives [B, A, C].
    entries_.erase(std::remove(entries_.begin(), entries_.end(), files), entries_.end());
    entries_.insert(entries_.begin(), files);
    if (entries_.size() > kMost) entries_.resize(kMost);
}

std::string fileNames(const std::vector<std::string>& paths) {
    std::string names;
    for (const std::string& path : paths) {
        if (!names.empty()) names += ", ";
        names += std::filesystem::path(path).filename().string();
    }
    return names;
}

} // namespace tavo
