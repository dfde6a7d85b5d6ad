// Two files of different kinds named outside the dialog (a text file and a sound file): the
// dialog reads every file of a choice as one kind, so each is read on its own through the
// dialog's one-channel layout, ChA's first, and the two are put together. The loaded data
// changes only when both have been read.
#include "core/analyzer.h"
#include "core/busy_pointer.h"
#include "files/file_chooser.h"
#include "files/file_error.h"
#include "files/file_messages.h"
#include "files/whole_recording.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace tavo {

namespace {

// What a load replaces, kept so that a pair that cannot be read leaves it as it was.
struct Loaded {
    Array2D<double> filedata;
    std::shared_ptr<WholeRecording> filewhole;
    std::int32_t filelast = 0;
    double filefs = 0;
    std::string filename, fileinfo;
    std::array<std::string, 3> infile, inbase;

    explicit Loaded(const Analyzer& a)
        : filedata(a.filedata), filewhole(a.filewhole), filelast(a.filelast), filefs(a.filefs),
          filename(a.panel.lblfilename.caption), fileinfo(a.panel.lblfile.caption),
          infile(a.infile), inbase(a.inbase) {}
    void restore(Analyzer& a) {
        a.filedata = std::move(filedata);
        a.filewhole = std::move(filewhole);
        a.filelast = filelast;
        a.filefs = filefs;
        a.panel.lblfilename.caption = std::move(filename);
        a.panel.lblfile.caption = std::move(fileinfo);
        a.infile = std::move(infile);
        a.inbase = std::move(inbase);
    }
};

// One channel as its own reader left it.
struct Channel {
    std::vector<double> samples;           // points 0 … last, when not a whole recording
    std::shared_ptr<WholeRecording> whole; // a whole recording
    std::int32_t last = 0;
    double fs = 0;
    std::string info; // the strip's lines under [ChA] or [ChB]
};

// The strip text under the channel's heading, without the other channel's "NULL" and the
// blank lines around it.
std::string channelInfo(const std::string& strip, int ch) {
    const std::string heading = ch == 0 ? "[ChA]\n" : "[ChB]\n";
    std::string::size_type from = strip.find(heading);
    if (from == std::string::npos) return {};
    from += heading.size();
    std::string::size_type to = ch == 0 ? strip.find("\n\n[ChB]\n", from) : std::string::npos;
    std::string text = strip.substr(from, to == std::string::npos ? std::string::npos : to - from);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

} // namespace

int Analyzer::readmixed(const std::array<std::string, 2>& paths, const std::array<bool, 2>& wave) {
    BusyPointer busy(host());
    Loaded before(*this);
    std::array<Channel, 2> read;
    for (int ch = 0; ch < 2; ++ch) {
        const std::string& path = paths[static_cast<std::size_t>(ch)];
        FileChooser chooser(*this);
        chooser.load();
        chooser.setPattern(FileChooser::kTextPattern);
        if (wave[static_cast<std::size_t>(ch)]) chooser.optwave_click();
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (!folder.empty()) chooser.dirFile_change(folder);
        chooser.cmdch_click(2); // the both-channel slot goes dark
        chooser.cmdch_click(ch);
        chooser.txtFileName_change(ch, path);
        chooser.cmdOK_click();
        int result = 1;
        if (chooser.closed) {
            try {
                result = inslot >= 10 ? readwave() : readtext();
            } catch (const std::bad_alloc&) {
                host().message("Error " + std::to_string(fileerror::kOutOfMemory),
                               filetext::kReadTitle, MessageIcon::Warning, MessageButtons::Ok);
                result = 2;
            }
        }
        if (result != 0) {
            // The reader has said why; what was loaded before stays.
            before.restore(*this);
            return 1;
        }
        Channel& c = read[static_cast<std::size_t>(ch)];
        c.last = filelast;
        c.fs = filefs;
        c.info = channelInfo(panel.lblfile.caption, ch);
        if (filewhole) {
            c.whole = filewhole;
        } else {
            const double* column = filedata.column(ch);
            // The column's first point: a text reader's data starts a row earlier.
            column += -filedata.lbound0();
            c.samples.assign(column, column + filelast + 1);
        }
    }

    // Both read: ChA's sampling rate is the frame's, as for two files of one kind.
    const std::int32_t last = std::min(read[0].last, read[1].last);
    try {
        if (read[0].whole && read[1].whole) {
            auto whole = std::make_shared<WholeRecording>(read[0].fs);
            whole->addColumn(read[0].whole, 0, 0, paths[0]);
            whole->addColumn(read[1].whole, 1, 1, paths[1]);
            filewhole = std::move(whole);
            filedata = Array2D<double>();
        } else {
            Array2D<double> data;
            data.redim(0, last, 0, 1);
            for (int ch = 0; ch < 2; ++ch)
                std::copy_n(read[static_cast<std::size_t>(ch)].samples.begin(), last + 1,
                            data.column(ch));
            filedata = std::move(data);
            filewhole.reset();
        }
    } catch (const std::bad_alloc&) {
        before.restore(*this);
        host().message("Error " + std::to_string(fileerror::kOutOfMemory), filetext::kReadTitle,
                       MessageIcon::Warning, MessageButtons::Ok);
        return 1;
    }
    filelast = last;
    filefs = read[0].fs;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        infile[ch] = paths[ch];
        inbase[ch] = baseName(paths[ch]);
    }
    // The layout of two files in ChA and ChB, whatever their kinds.
    inslot = 2;
    panel.lblfilename.caption = "A←" + inbase[0] + "\nB←" + inbase[1];
    panel.lblfile.caption = "FILE:\n[ChA]\n" + read[0].info + "\n\n[ChB]\n" + read[1].info;
    return 0;
}

} // namespace tavo
