/*
 * Backs the input file dialog: three name boxes (slots 0 and 1 for ChA and ChB, slot 2 for one
 * file holding both), a lamp per slot, a folder list and a file list filtered by a pattern. load
 * fills the boxes from the analyzer's infile, lights and selects slot 2 and lists the working
 * folder. Folder and drive changes relist both lists and write the folder into the selected box.
 * cmdOK_click copies every box into infile and inbase, sets inslot from the lit lamps and the file
 * kind, and sets closed, which tells the caller the dialog is done.
 */
#include "instrument/file_chooser.h"

#include "files/folder_listing.h"

#include "files/sound_file.h"
#include "files/volumes.h"
#include "instrument/analyzer.h"
#include "instrument/wave_reader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tavo {

namespace fs = std::filesystem;

namespace {

// False on any error opening the folder for listing.
bool readable(const std::string& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    return !ec;
}

// An empty path becomes "/".
std::string withSlash(const std::string& path) {
    return !path.empty() && path.back() == '/' ? path : path + "/";
}

} // namespace

// "/a/b.txt" gives "b.txt"; a folder path ending in a slash gives an empty name.
std::string baseName(const std::string& text) {
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// With no volumes the root stands as the only drive, so volumeOf has one to match.
FileChooser::FileChooser(Analyzer& analyzer, std::vector<std::string> volumes)
    : drives(std::move(volumes)), analyzer_(analyzer) {
    if (drives.empty()) drives.push_back("/");
}

FileChooser::FileChooser(Analyzer& analyzer) : FileChooser(analyzer, mountedVolumes()) {}

// Any lamp colour but lampOff counts as lit.
bool FileChooser::lit(int i) const {
    return ledch[static_cast<std::size_t>(i)] != colours::lampOff;
}

void FileChooser::load() {
    ledch = {colours::lampOff, colours::lampOff, colours::lampOn};
    for (std::size_t i = 0; i < 3; ++i) {
        txtFileName[i].text = analyzer_.infile[i];
        txtFileName[i].back = colours::silver;
    }
    selslot = 2;
    txtFileName[2].back = Rgb{255, 255, 255};
    optascii = true;
    optsound = false;
    closed = false;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // When the working folder cannot be found, the root is listed instead.
    dirPath = ec ? std::string("/") : cleanFolder(cwd.generic_string());
    drive = static_cast<int>(volumeOf(drives, dirPath));
    listDirectory();
    listFiles();
}

void FileChooser::setPattern(const std::string& patterns) {
    pattern = patterns;
    listFiles();
}

// Callers check i; the old box goes back to silver and box i turns white.
void FileChooser::selectBox(int i) {
    txtFileName[static_cast<std::size_t>(selslot)].back = colours::silver;
    txtFileName[static_cast<std::size_t>(i)].back = Rgb{255, 255, 255};
    selslot = i;
}

void FileChooser::txtFileName_click(int i) {
    if (i < 0 || i > 2) return;
    selectBox(i);
}

void FileChooser::txtFileName_change(int i, const std::string& text) {
    if (i < 0 || i > 2) return;
    txtFileName[static_cast<std::size_t>(i)].text = text;
}

void FileChooser::cmdch_click(int i) {
    if (i < 0 || i > 2) return;
    auto& lamp = ledch[static_cast<std::size_t>(i)];
    // Putting a lamp out leaves the selected box as it was.
    if (lamp != colours::lampOff) {
        lamp = colours::lampOff;
        return;
    }
    lamp = colours::lampOn;
    // "ChA, ChB" excludes the single slots; ChA and ChB may be lit together.
    if (i == 2) {
        ledch[0] = ledch[1] = colours::lampOff;
    } else {
        ledch[2] = colours::lampOff;
    }
    selectBox(i);
}

void FileChooser::filFile_click(int index) {
    // The path goes into the selected box, which need not be a lit one.
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return;
    txtFileName[static_cast<std::size_t>(selslot)].text =
        withSlash(dirPath) + files[static_cast<std::size_t>(index)];
}

void FileChooser::dirFile_change(const std::string& path) {
    dirPath = cleanFolder(path);
    drive = static_cast<int>(volumeOf(drives, dirPath));
    listDirectory();
    listFiles();
    // Until a file name follows the slash, this box's base name is empty and cmdOK refuses the
    // slot.
    txtFileName[static_cast<std::size_t>(selslot)].text = withSlash(dirPath);
}

void FileChooser::dirFile_open(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dirEntries.size()) return;
    dirFile_change(dirEntries[static_cast<std::size_t>(index)].path);
}

void FileChooser::drvFile_change(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) return;
    // The volume the list is on, restored as the drive when the user gives up retrying.
    const int shown = static_cast<int>(volumeOf(drives, dirPath));
    drive = index;
    const std::string& volume = drives[static_cast<std::size_t>(index)];
    // Loops until the volume opens or the answer is anything but Retry.
    for (;;) {
        if (readable(volume)) {
            dirFile_change(volume);
            return;
        }
        const MessageAnswer answer = analyzer_.host().message(
            volume + "にアクセスできません\nデバイスの準備が出来ていません", kCaption,
            MessageIcon::Error, MessageButtons::RetryCancel);
        if (answer != MessageAnswer::Retry) {
            drive = shown;
            return;
        }
    }
}

void FileChooser::optascii_click() {
    optascii = true;
    optsound = false;
    setPattern(kTextPattern);
}

void FileChooser::optwave_click() {
    optascii = false;
    // Both flags false means plain wave files; cmdOK checks any non-text choice with checkwave.
    optsound = false;
    setPattern(kWavePattern);
}

void FileChooser::optsound_click() {
    optascii = false;
    optsound = true;
    setPattern(soundFilePatterns());
}

bool FileChooser::slotMissing(int slot, const char* name) {
    // An empty base name means no file, or only a folder, was given.
    if (!analyzer_.inbase[static_cast<std::size_t>(slot)].empty()) return false;
    analyzer_.host().message(std::string(name) + "にファイルが選択されていません", kCaption,
                             MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

void FileChooser::cmdOK_click() {
    Analyzer& a = analyzer_;
    // Unlit boxes are copied too, so the next load shows every box as left.
    for (std::size_t i = 0; i < 3; ++i) {
        a.infile[i] = txtFileName[i].text;
        a.inbase[i] = baseName(a.infile[i]);
    }
    // A bare name typed into a box refers to the directory the list shows.
    std::error_code ec;
    // The error is ignored: a folder that cannot be entered leaves the working folder unchanged.
    fs::current_path(dirPath, ec);

    Host& host = a.host();
    // inslot codes: text 0 ChA, 1 ChB, 2 two files, 5 one file for both; wave files add 10.
    // checkwave gets the code the read would use.
    if (lit(2)) {
        if (slotMissing(2, "[ChA,ChB]")) return;
        if (!optascii && !checkwave(host, a.infile[2], 15)) return;
        a.inslot = optascii ? 5 : 15;
    } else if (lit(0) && lit(1)) {
        if (slotMissing(0, "[ChA]") || slotMissing(1, "[ChB]")) return;
        if (!optascii && (!checkwave(host, a.infile[0], 12) || !checkwave(host, a.infile[1], 12)))
            return;
        a.inslot = optascii ? 2 : 12;
    } else if (lit(0) || lit(1)) {
        const int slot = lit(0) ? 0 : 1;
        if (slotMissing(slot, slot == 0 ? "[ChA]" : "[ChB]")) return;
        if (!optascii && !checkwave(host, a.infile[static_cast<std::size_t>(slot)], 10 + slot))
            return;
        a.inslot = optascii ? slot : 10 + slot;
    }
    // With no lamp lit the dialog still closes and inslot keeps its earlier value.
    closed = true;
}

// infile, inbase and inslot stay as they were.
void FileChooser::cmdCancel_click() {
    closed = true;
}

void FileChooser::listDirectory() {
    DirectoryList list = directoryList(dirPath);
    dirEntries = std::move(list.entries);
    dirIndex = list.current;
}

void FileChooser::listFiles() {
    files = listFolder(dirPath, pattern).files;
    // Names sort by character code, so upper-case names come before lower-case ones.
    std::sort(files.begin(), files.end());
}

} // namespace tavo
