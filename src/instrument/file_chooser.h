#pragma once
// The input file dialog's behaviour: three file-name slots with their lamps, the drive,
// directory and file lists, the ASCII/WAVE choice, and the OK checks that leave infile,
// inbase and inslot in the analyzer. The Qt dialog FrmFile only mirrors this state.

#include "core/rgb.h"
#include "files/folder_listing.h"

#include <array>
#include <string>
#include <vector>

namespace tavo {

class Analyzer;

class FileChooser {
  public:
    static constexpr const char* kCaption = "ファイルの選択";
    static constexpr const char* kTextPattern = "*.txt;*.prn;*.csv;*.dat;*.out;*.asc";
    static constexpr const char* kWavePattern = "*.wav";
    // The caption of the text-file option.
    static constexpr const char* kTextCaption = "ASCII";
    // The third file type beside ASCII and WAVE: the other sound files libsndfile reads,
    // listed by soundFilePatterns() and read as WAVE files are.
    static constexpr const char* kSoundCaption = "他の音声ファイル";

    struct NameBox {
        std::string text;
        Rgb back = colours::silver;
    };

    // Works on the analyzer's infile, inbase and inslot and talks through its host; the drive
    // list holds volumes (the mounted volumes of the machine by default).
    FileChooser(Analyzer& analyzer, std::vector<std::string> volumes);
    explicit FileChooser(Analyzer& analyzer);

    // ---- State the dialog shows ----------------------------------------------------------
    std::array<Rgb, 3> ledch{};         // lamp colours: lampOff or lampOn
    std::array<NameBox, 3> txtFileName; // name boxes: white when selected
    int selslot = 2;                    // the box the lists write into
    bool optascii = true;               // ASCII chosen (otherwise WAVE or other sound)
    bool optsound = false;              // other sound files chosen (read as WAVE is)
    std::vector<std::string> drives;    // drive list entries
    int drive = 0;                      // the chosen entry of the drive list
    std::string dirPath;                // directory list path
    std::vector<DirEntry> dirEntries;   // the folders from the root down to dirPath, then
                                        // its sub-folders
    std::size_t dirIndex = 0;           // the entry of dirPath itself (open, highlighted)
    std::string pattern;                // file list pattern
    std::vector<std::string> files;     // file list: names in dirPath matching pattern
    bool closed = false;                // OK (after its checks) or Cancel closed it

    // True when lamp i is lit.
    bool lit(int i) const;

    // ---- Handlers ------------------------------------------------------------------------
    // Load: lamps, box colours and options at their start looks, box texts from infile, the
    // lists at the program's current directory.
    void load();
    // Sets the file list's pattern and lists the matching files again.
    void setPattern(const std::string& patterns);
    void txtFileName_click(int i);
    // The user edited box i.
    void txtFileName_change(int i, const std::string& text);
    void cmdch_click(int i);
    // A click on entry index of the file list.
    void filFile_click(int index);
    // The directory list moved to path (writes it, ending in "/", into the selected box).
    void dirFile_change(const std::string& path);
    // Opening entry index of the directory list (double-click or Enter): the list moves there.
    void dirFile_open(int index);
    // The drive list chose entry index; an unreadable volume asks Retry/Cancel.
    void drvFile_change(int index);
    void optascii_click();
    void optwave_click();
    // The other sound files (FLAC, AIFF…): listed with their patterns, read as WAVE files.
    void optsound_click();
    void cmdOK_click();
    // Cancel, the Esc key and the close box.
    void cmdCancel_click();

  private:
    void selectBox(int i);
    void listDirectory();
    void listFiles();
    bool slotMissing(int slot, const char* name);

    Analyzer& analyzer_;
};

// The bare file name of a name box text: the part after its last "/" (empty when the text is
// empty or ends with "/").
std::string baseName(const std::string& text);

} // namespace tavo
