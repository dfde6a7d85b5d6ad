#pragma once
// The logic of the save dialog Frmoutput: its two frame check boxes and name boxes, the
// drive, directory and file lists, and the OK checks. The Qt dialog only mirrors this state
// and forwards the user's clicks. The result goes to the analyzer's outfile, outsel and
// outcancel.

#include "core/rgb.h"
#include "files/folder_listing.h"
#include "files/volumes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

class Analyzer;

class SaveChooser {
  public:
    // Returns the mount points that the drive list offers.
    using VolumeLister = std::function<std::vector<std::string>()>;

    // Opens over the analyzer's save bookkeeping with the lists at the program's current
    // directory, and runs Load.
    explicit SaveChooser(Analyzer& analyzer, VolumeLister volumes = mountedVolumes);

    // The dialog's caption, also the title of its messages.
    static constexpr const char* caption = "ファイル名を付けて保存";

    // ---- Handlers ----------------------------------------------------------------------
    // Load: Frame1 ticked, Frame2 not, box 0 selected; name boxes from outfile; outsel from
    // the check boxes.
    void load();
    // Check box i clicked into the state ticked: outsel(i) follows it.
    void chfra_click(int i, bool ticked);
    // Name box i clicked: it becomes the selected box (white), the other silver.
    void txtFileName_click(int i);
    // The user typed into name box i.
    void txtFileName_change(int i, const std::string& text);
    // A file of the file list clicked: the selected box gets the list's folder and the name.
    void filFile_click(const std::string& name);
    // The directory list moved to path: the file list follows and the selected box shows
    // the folder.
    void dirFile_change(const std::string& path);
    // Opening entry index of the directory list (double-click or Enter): the list moves there.
    void dirFile_open(int index);
    // The drive list chose drive: the directory list moves there, or, when it cannot be
    // reached, the Retry/Cancel message; Cancel returns to the drive shown before.
    void drvFile_change(const std::string& drive);
    // OK: makes the directory list's folder the current directory, stores the names in
    // outfile and checks every ticked frame has a file name; true when the dialog closes
    // (outcancel false).
    bool cmdOK_click();
    // Cancel, Esc or the close box: the dialog closes; outcancel stays as it is.
    void cmdCancel_click();
    // The file list's pattern, patterns separated by ";" ("*.*" lists every file).
    void setPattern(const std::string& pattern);

    // ---- What the dialog shows ---------------------------------------------------------
    bool chfra(int i) const { return chfra_[idx(i)]; }
    const std::string& txtFileName(int i) const { return names_[idx(i)]; }
    Rgb boxColour(int i) const { return colours_[idx(i)]; }
    int selframe() const { return selframe_; }
    const std::vector<std::string>& drives() const { return drives_; }
    const std::string& drive() const { return drive_; }
    const std::string& dirPath() const { return dirPath_; }
    // The directory list: the folders from the root down to dirPath, then its sub-folders.
    const std::vector<DirEntry>& dirEntries() const { return dirList_.entries; }
    // Index of dirPath itself in the directory list.
    std::size_t dirIndex() const { return dirList_.current; }
    const std::string& pattern() const { return pattern_; }
    const std::vector<std::string>& files() const { return files_; }
    // True once OK or Cancel has closed the dialog.
    bool closed() const { return closed_; }

  private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
    // Re-reads the directory list's entries and the file list for the current folder.
    void refreshLists();

    Analyzer& a_;
    std::array<bool, 2> chfra_{true, false};
    std::array<std::string, 2> names_;
    std::array<Rgb, 2> colours_;
    int selframe_ = 0;
    std::vector<std::string> drives_;
    std::string drive_;
    std::string dirPath_;
    DirectoryList dirList_;
    std::string pattern_ = "*.*";
    std::vector<std::string> files_;
    bool closed_ = false;
};

} // namespace tavo
