/*
 * Lists a folder's sub-folders and its files matching the patterns, normalises folder paths, and
 * builds a dialog's directory list. That list is one entry per path step from the root down, then
 * the folder's sub-folders sorted without regard to case, one level deeper. directoryList relies
 * on cleanFolder and listFolder, so the listing rules (hidden names skipped, an unreadable folder
 * empty) carry into it.
 */
#include "files/folder_listing.h"

#include "files/name_pattern.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tavo {

namespace fs = std::filesystem;

namespace {

bool lessNoCase(const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::tolower(static_cast<unsigned char>(p)) <
               std::tolower(static_cast<unsigned char>(q));
    });
}

} // namespace

FolderListing listFolder(const std::string& folder, std::string_view patterns) {
    FolderListing out;
    std::error_code ec;
    // An error while opening or stepping sets ec and ends the loop, keeping the names gathered so
    // far.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().generic_string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        // An entry whose type cannot be read counts as neither kind and is left out.
        if (it->is_directory(typeError))
            out.folders.push_back(name);
        else if (it->is_regular_file(typeError) && matchesPattern(name, patterns))
            out.files.push_back(name);
    }
    return out;
}

std::string cleanFolder(const std::string& path) {
    std::string s = fs::path(path).lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}

DirectoryList directoryList(const std::string& folder) {
    DirectoryList list;
    const std::string here = cleanFolder(folder);
    fs::path walk;
    int depth = 0;
    // For "/usr/lib" the steps are "/", "usr" and "lib". They give the entries ("/", "/", 0),
    // ("/usr", "usr", 1) and ("/usr/lib", "lib", 2), and current becomes 2.
    for (const auto& part : fs::path(here)) {
        walk /= part;
        const std::string p = cleanFolder(walk.generic_string());
        // "//" or a trailing separator gives an empty step that names no new folder.
        if (!list.entries.empty() && list.entries.back().path == p) continue;
        list.entries.push_back({p, p == "/" ? "/" : part.generic_string(), depth++});
    }
    if (list.entries.empty()) list.entries.push_back({here, here, depth++});
    list.current = list.entries.size() - 1;

    std::vector<std::string> subs = listFolder(here, "").folders;
    std::sort(subs.begin(), subs.end(), lessNoCase);
    // The root already ends in "/", so only other folders get a separator added; sub-folders all
    // share the depth after the last open folder.
    const std::string prefix = here == "/" ? here : here + "/";
    for (auto& name : subs) list.entries.push_back({prefix + name, std::move(name), depth});
    return list;
}

} // namespace tavo
