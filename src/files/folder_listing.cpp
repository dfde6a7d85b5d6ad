#include "files/folder_listing.h"

#include "files/name_pattern.h"

#include <filesystem>
#include <system_error>

namespace tavo {

FolderListing listFolder(const std::string& folder, std::string_view patterns) {
    namespace fs = std::filesystem;
    FolderListing out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().generic_string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (it->is_directory(typeError))
            out.folders.push_back(name);
        else if (it->is_regular_file(typeError) && matchesPattern(name, patterns))
            out.files.push_back(name);
    }
    return out;
}

} // namespace tavo
