/*
 * Drives a save dialog with two output frames. It shows a drive list, a folder tree from the root
 * down to the current folder plus that folder's sub-folders, and the files that match a pattern.
 * Paths picked in the lists go into the selected frame's box. Ticks reach the analyzer at once;
 * the names reach it only on OK. mountedVolumes offers a drive list read from /proc/mounts, and
 * every change of folder or pattern reads the lists again.
 */
#include "files/save_chooser.h"

#include "core/analyzer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace tavo {

namespace fs = std::filesystem;

namespace {

constexpr Rgb kWhite{255, 255, 255};

bool endsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

std::string withSlash(const std::string& folder) {
    return endsWithSlash(folder) ? folder : folder + "/";
}

// A folder path without "." and ".." steps and without a trailing "/" (the root stays "/").
std::string cleanFolder(const std::string& path) {
    // lexically_normal leaves a trailing separator, e.g. "a/b/.." becomes "a/", hence the loop. An
    // empty result stands for the root.
    std::string s = fs::path(path).lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}

// /proc/mounts writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string unescapeMountPath(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The three digits are base 8, so \040 is 32, a blank. A backslash without three octal
        // digits after it is copied as it is.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string oct = s.substr(i + 1, 3);
            if (std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(oct, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool reachable(const std::string& folder) {
    std::error_code ec;
    // A folder counts as reachable when it can be opened for listing. Any error, such as a missing
    // medium or no permission, counts as unreachable.
    fs::directory_iterator it(folder, ec);
    return !ec;
}

bool lessNoCase(const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::tolower(static_cast<unsigned char>(p)) <
               std::tolower(static_cast<unsigned char>(q));
    });
}

// Glob match with * and ?, letters compared without case.
bool globMatch(const char* name, const char* pat) {
    // Backtracks only to the last star: on a mismatch the star takes one more character of the
    // name and matching resumes after it. On "a.b.wav" against "*.wav", the star first covers "a",
    // fails at 'b' against 'w', and grows until it covers "a.b".
    const char* starPat = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pat == '*') {
            starPat = ++pat;
            starName = name;
        } else if (*pat == '?' || (*pat && std::tolower(static_cast<unsigned char>(*pat)) ==
                                               std::tolower(static_cast<unsigned char>(*name)))) {
            ++pat;
            ++name;
        } else if (starPat) {
            pat = starPat;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pat == '*') ++pat;
    return *pat == '\0';
}

} // namespace

// Without a lister, or when it finds nothing, the root is the only drive. A current folder that
// cannot be read falls back to the root.
SaveChooser::SaveChooser(Analyzer& analyzer, VolumeLister volumes) : a_(analyzer) {
    drives_ = volumes ? volumes() : std::vector<std::string>{};
    if (drives_.empty()) drives_.push_back("/");
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    dirPath_ = ec ? std::string("/") : cleanFolder(here.generic_string());
    drive_ = volumeOf(dirPath_, drives_);
    refreshLists();
    load();
}

// Resets the dialog: frame 1 selected and highlighted, only channel 1 ticked, and the boxes filled
// from the analyzer's last output names. The ticks are written back to the analyzer too.
void SaveChooser::load() {
    selframe_ = 0;
    chfra_ = {true, false};
    colours_ = {kWhite, colours::silver};
    closed_ = false;
    for (std::size_t i = 0; i < 2; ++i) {
        a_.outsel[i] = chfra_[i];
        names_[i] = a_.outfile[i];
    }
}

void SaveChooser::chfra_click(int i, bool ticked) {
    chfra_[idx(i)] = ticked;
    a_.outsel[idx(i)] = ticked;
}

// Moves the highlight from the previously selected box to box i, which then receives later clicks
// in the lists.
void SaveChooser::txtFileName_click(int i) {
    colours_[idx(selframe_)] = colours::silver;
    colours_[idx(i)] = kWhite;
    selframe_ = i;
}

void SaveChooser::txtFileName_change(int i, const std::string& text) {
    names_[idx(i)] = text;
}

void SaveChooser::filFile_click(const std::string& name) {
    names_[idx(selframe_)] = withSlash(dirPath_) + name;
}

// The selected box gets the bare folder path ending in "/". cmdOK_click treats such a name as no
// file chosen until a file name is added.
void SaveChooser::dirFile_change(const std::string& path) {
    dirPath_ = cleanFolder(path);
    drive_ = volumeOf(dirPath_, drives_);
    refreshLists();
    names_[idx(selframe_)] = withSlash(dirPath_);
}

void SaveChooser::drvFile_change(const std::string& drive) {
    const std::string shown = volumeOf(dirPath_, drives_);
    drive_ = drive;
    // Each failed attempt asks again. On any answer but Retry, the shown drive returns to the
    // volume of the folder still listed.
    while (!reachable(drive)) {
        const MessageAnswer answer =
            a_.host().message(drive + "にアクセスできません\nデバイスの準備が出来ていません",
                              caption, MessageIcon::Error, MessageButtons::RetryCancel);
        if (answer != MessageAnswer::Retry) {
            drive_ = shown;
            return;
        }
    }
    dirFile_change(drive);
}

bool SaveChooser::cmdOK_click() {
    // A bare name typed into a box is meant for the folder the lists show.
    std::error_code ec;
    fs::current_path(dirPath_, ec);
    if (ec) {
        // The folder has gone since it was listed: a bare name would land somewhere else.
        a_.host().message(dirPath_ + "\nError " + std::to_string(ec.value()), caption,
                          MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    // The names are stored even when a check below then fails; outcancel and closed_ change only
    // on success.
    a_.outfile = names_;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& name = a_.outfile[i];
        // Only ticked frames need a name. An empty box or one holding just a folder, like
        // "/data/", counts as no file.
        if (chfra_[i] && (name.empty() || endsWithSlash(name))) {
            a_.host().message("[Frame" + std::to_string(i + 1) + "]にファイルが選択されていません",
                              caption, MessageIcon::Warning, MessageButtons::Ok);
            return false;
        }
    }
    a_.outcancel = false;
    closed_ = true;
    return true;
}

void SaveChooser::cmdCancel_click() {
    closed_ = true;
}

void SaveChooser::setPattern(const std::string& pattern) {
    pattern_ = pattern;
    refreshLists();
}

void SaveChooser::refreshLists() {
    dirEntries_.clear();
    files_.clear();

    // The folders from the root down to the current one, then its sub-folders.
    const fs::path current(dirPath_);
    fs::path walk;
    int depth = 0;
    // Iterating a path yields the root and then each name, so "/home/u" gives "/" at depth 0,
    // "/home" at 1 and "/home/u" at 2. A step that cleans to the previous path adds no row.
    for (const auto& part : current) {
        walk /= part;
        const std::string p = cleanFolder(walk.generic_string());
        if (!dirEntries_.empty() && dirEntries_.back().path == p) continue;
        dirEntries_.push_back({p, p == "/" ? "/" : part.generic_string(), depth++});
    }

    std::vector<std::string> subdirs;
    std::error_code ec;
    fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, ec);
    // Any error ends the listing quietly, and what was read before it stays listed. A folder that
    // cannot be read lists nothing.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().generic_string();
        if (name.empty() || name[0] == '.') continue; // hidden entries stay hidden
        std::error_code tec;
        // An entry whose type cannot be read (tec set) is neither a folder nor a file and is not
        // listed.
        if (it->is_directory(tec))
            subdirs.push_back(name);
        else if (it->is_regular_file(tec) && matchesPattern(name, pattern_))
            files_.push_back(name);
    }
    std::sort(subdirs.begin(), subdirs.end(), lessNoCase);
    std::sort(files_.begin(), files_.end(), lessNoCase);
    // Every sub-folder sits one level below the current folder.
    for (const auto& name : subdirs)
        dirEntries_.push_back({withSlash(dirPath_) + name, name, depth});
}

std::vector<std::string> SaveChooser::mountedVolumes() {
    // Kernel and pseudo file systems hold nothing a user saves to.
    static const std::set<std::string> pseudo{
        "proc",     "sysfs",      "cgroup",     "cgroup2",         "devpts",   "mqueue",
        "debugfs",  "tracefs",    "securityfs", "pstore",          "bpf",      "autofs",
        "configfs", "fusectl",    "hugetlbfs",  "binfmt_misc",     "devtmpfs", "efivarfs",
        "nsfs",     "rpc_pipefs", "selinuxfs",  "overlay_internal"};
    // The root is always offered. The set drops mount points listed twice and sorts the rest, and
    // an unreadable /proc/mounts leaves just "/".
    std::set<std::string> found{"/"};
    std::ifstream in("/proc/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        // Fields are device, mount point and type; a line with fewer than three fields is skipped.
        if (!(fields >> device >> mountPoint >> type)) continue;
        if (pseudo.count(type) != 0) continue;
        found.insert(unescapeMountPath(mountPoint));
    }
    std::vector<std::string> volumes(found.begin(), found.end()); // "/" sorts first
    return volumes;
}

bool SaveChooser::matchesPattern(const std::string& name, const std::string& patterns) {
    std::size_t start = 0;
    // Patterns are separated by ';' and trimmed of blanks, e.g. "*.txt; *.csv". The "<=" also
    // visits the empty part after a final ';' or of an empty string; empty parts match nothing, so
    // "" matches no file.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string pat = patterns.substr(start, end - start);
        pat.erase(0, pat.find_first_not_of(' '));
        pat.erase(pat.find_last_not_of(' ') + 1);
        // "*.*" has always meant every file, names without a dot included.
        if (pat == "*.*") pat = "*";
        if (!pat.empty() && globMatch(name.c_str(), pat.c_str())) return true;
        start = end + 1;
    }
    return false;
}

// The longest volume the path lies under wins. A prefix counts only up to a '/', so "/media/usb2"
// is not under "/media/usb". With volumes "/" and "/home", the path "/home/u" gives "/home".
std::string SaveChooser::volumeOf(const std::string& path,
                                  const std::vector<std::string>& volumes) {
    std::string best = "/";
    for (const auto& v : volumes) {
        const std::string root = v == "/" ? v : withSlash(v);
        const bool under = v == "/" || path == v || path.rfind(root, 0) == 0;
        if (under && v.size() >= best.size()) best = v;
    }
    return best;
}

} // namespace tavo
