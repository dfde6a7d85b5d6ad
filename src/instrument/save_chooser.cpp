/*
 * Backs the dialog that picks the two frames' save files, keeping the listed folder, its drive and
 * one name per frame. Clicks on the lists write into the selected frame's name, and a folder
 * change relists both lists. OK makes that folder current and passes the names to the analyzer
 * only when each ticked frame names a file.
 */
#include "instrument/save_chooser.h"

#include "files/folder_listing.h"
#include "files/volumes.h"
#include "instrument/analyzer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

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

// Orders file names without regard to case, comparing byte by byte through tolower; "b.txt" sorts
// after "A.txt".
bool lessNoCase(const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::tolower(static_cast<unsigned char>(p)) <
               std::tolower(static_cast<unsigned char>(q));
    });
}

// A folder counts as reachable when it can be opened for listing; the error code keeps a failure
// from throwing.
bool reachable(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    return !ec;
}

} // namespace

SaveChooser::SaveChooser(Analyzer& analyzer, VolumeLister volumes) : a_(analyzer) {
    drives_ = volumes ? volumes() : std::vector<std::string>{};
    // With no volumes reported, the root stands as the only drive, so drives_ always has an entry
    // for the index below.
    if (drives_.empty()) drives_.push_back("/");
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    dirPath_ = ec ? std::string("/") : cleanFolder(here.generic_string());
    drive_ = drives_[volumeOf(drives_, dirPath_)];
    refreshLists();
    load();
}

void SaveChooser::load() {
    selframe_ = 0;
    // Each load ticks frame 1 alone and selects its name box, whatever was ticked before, and
    // passes the ticks to the analyzer.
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

void SaveChooser::txtFileName_click(int i) {
    // The clicked box turns white and the previous one silver; selframe_ decides which name the
    // lists write into.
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

void SaveChooser::dirFile_change(const std::string& path) {
    dirPath_ = cleanFolder(path);
    drive_ = drives_[volumeOf(drives_, dirPath_)];
    refreshLists();
    // The selected frame's name becomes the new folder with a trailing slash, which OK rejects as
    // no file chosen.
    names_[idx(selframe_)] = withSlash(dirPath_);
}

void SaveChooser::dirFile_open(int index) {
    const auto& entries = dirList_.entries;
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    dirFile_change(entries[static_cast<std::size_t>(index)].path);
}

void SaveChooser::drvFile_change(const std::string& drive) {
    // The drive holding the current folder, restored if the user gives up on the new one.
    const std::string shown = drives_[volumeOf(drives_, dirPath_)];
    drive_ = drive;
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
    // The names reach outfile before the check below, so they stay there even when OK is refused;
    // only a passing check clears outcancel.
    a_.outfile = names_;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& name = a_.outfile[i];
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
    // Cancel leaves outfile and outcancel as they were.
    closed_ = true;
}

void SaveChooser::setPattern(const std::string& pattern) {
    pattern_ = pattern;
    refreshLists();
}

void SaveChooser::refreshLists() {
    dirList_ = directoryList(dirPath_);
    FolderListing listing = listFolder(dirPath_, pattern_);
    std::sort(listing.files.begin(), listing.files.end(), lessNoCase);
    files_ = std::move(listing.files);
}

} // namespace tavo
