/*
 * Turns the text of /proc/mounts into a list of real mount points and finds the one that holds a
 * given path. parseMounts drops pseudo file system types and mounts under /proc, /sys and /dev,
 * decodes octal escapes, removes duplicates and sorts, then puts "/" first whether or not it was
 * listed; volumeOf uses that list to find the deepest mount above a path, with index 0 when none
 * holds it.
 */
#include "files/volumes.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace tavo {

namespace {

constexpr std::array<std::string_view, 20> kPseudo{
    "proc",    "sysfs",       "cgroup",   "cgroup2", "devpts",     "mqueue",    "debugfs",
    "tracefs", "securityfs",  "pstore",   "bpf",     "autofs",     "hugetlbfs", "configfs",
    "fusectl", "binfmt_misc", "devtmpfs", "nsfs",    "rpc_pipefs", "efivarfs"};

// /proc/mounts writes blanks and a few other characters as octal escapes ("\040").
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Example: "/mnt/My\040Disk" becomes "/mnt/My Disk"; a backslash without three octal
        // digits after it is kept as it is.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string_view oct = s.substr(i + 1, 3);
            if (oct.size() == 3 &&
                std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool under(std::string_view path, std::string_view mount) {
    // "/" holds every absolute path; any other mount must be a prefix ending at a '/', so "/mnt/a"
    // holds "/mnt/a/b" but not "/mnt/ab".
    if (mount == "/") return !path.empty() && path.front() == '/';
    if (path.substr(0, mount.size()) != mount) return false;
    return path.size() == mount.size() || path[mount.size()] == '/';
}

} // namespace

std::vector<std::string> parseMounts(std::string_view procMounts) {
    std::vector<std::string> out;
    std::istringstream in{std::string(procMounts)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mount, type;
        if (!(fields >> device >> mount >> type)) continue;
        if (std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end()) continue;
        mount = unescape(mount);
        if (mount.empty() || mount.front() != '/') continue;
        if (under(mount, "/proc") || under(mount, "/sys") || under(mount, "/dev")) continue;
        if (std::find(out.begin(), out.end(), mount) == out.end()) out.push_back(mount);
    }
    std::sort(out.begin(), out.end());
    const auto root = std::find(out.begin(), out.end(), "/");
    if (root != out.end()) out.erase(root);
    // "/" is always first, even when /proc/mounts has no root line, which makes index 0 a usable
    // answer in volumeOf.
    out.insert(out.begin(), "/");
    return out;
}

std::vector<std::string> mountedVolumes() {
    std::ifstream in("/proc/mounts");
    // An unreadable /proc/mounts gives "/" alone.
    if (!in) return {"/"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseMounts(text.str());
}

std::size_t volumeOf(const std::vector<std::string>& volumes, std::string_view path) {
    std::size_t best = 0, bestLength = 0;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        // The longest mount that holds the path wins. Example: {"/", "/home", "/home/u"} and
        // "/home/u/x" give index 2.
        if (under(path, volumes[i]) && volumes[i].size() >= bestLength) {
            best = i;
            bestLength = volumes[i].size();
        }
    }
    return best;
}

} // namespace tavo
