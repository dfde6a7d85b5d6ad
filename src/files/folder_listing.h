#pragma once
// What the directory and file lists of the file dialogs show for one folder.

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

} // namespace tavo
