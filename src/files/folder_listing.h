#pragma once
// What the directory and file lists of the file dialogs show for one folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

struct FolderListing {
    std::vector<std::string> folders; // sub-folder names
    std::vector<std::string> files;   // names of plain files matching the patterns
};

// The sub-folders of folder and its files matching the ";"-separated patterns, in directory
// order (each dialog sorts them its own way); hidden entries (names starting with ".") are left
// out, and an unreadable folder lists nothing.
FolderListing listFolder(const std::string& folder, std::string_view patterns);

// One line of a directory list: a folder, the name shown for it and its depth below the root.
struct DirEntry {
    std::string path;
    std::string name;
    int depth = 0;
    friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

// A directory list as the file dialogs show it: the folders from the root down to folder
// itself (the open folders), then folder's sub-folders one level deeper, sorted without regard
// to case.
struct DirectoryList {
    std::vector<DirEntry> entries;
    std::size_t current = 0; // index of the folder the list is in
};

// The directory list of folder (an absolute path; "." and ".." steps are resolved by name).
DirectoryList directoryList(const std::string& folder);

// A folder path without "." and ".." steps and without a trailing "/" (the root stays "/").
std::string cleanFolder(const std::string& path);

} // namespace tavo
