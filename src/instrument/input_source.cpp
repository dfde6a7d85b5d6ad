// The switch between the generators and a loaded file, and the SELECT button that loads one.
#include "core/busy_pointer.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/input_panel.h"
#include "instrument/analyzer.h"
#include "instrument/file_chooser.h"

#include <new>

namespace tavo {

void enableGenerators(Panel& p, bool on) {
    for (std::size_t i = 0; i < 2; ++i) {
        p.ledgs[i].enabled = on;
        p.fragene[i].enabled = on;
        p.cmdgfup[i].enabled = on;
        p.cmdgfdown[i].enabled = on;
        p.cmdgvup[i].enabled = on;
        p.cmdgvdown[i].enabled = on;
        p.cmdgs[i].enabled = on;
        p.cmdgsh[i].enabled = on;
        p.txtgf[i].enabled = on;
        p.txtgv[i].enabled = on;
        p.lblgsh[i].enabled = on;
    }
}

void enableFilePanel(Panel& p, bool on) {
    p.frafile.enabled = on;
    p.lblfilename.enabled = on;
    p.lbladress.enabled = on;
    p.hsadress.enabled = on;
    p.cmdfileselect.enabled = on;
}

void showSource(Panel& p, std::string_view source) {
    const bool gene = source == "gene";
    p.timsmp.enabled = gene;
    p.timred.enabled = source == "file";
    p.timlive.enabled = source == "live";
    p.cmdgs[0].back = p.cmdgs[1].back = gene ? colours::activeInput : colours::silver;
    p.cmdfileselect.back = source == "file" ? colours::activeInput : colours::silver;
    // While the sound card is the source the generators play on its output, so their panel
    // stays in use for the stimulus.
    enableGenerators(p, gene || source == "live");
    enableFilePanel(p, !gene);
    p.frafreq.enabled = gene;
    p.vstrange.enabled = gene;
    p.lblfile.visible = !gene;
}

void Analyzer::cmd_Source_click() {
    if (source == "gene")
        cmdfile_click();
    else if (source == "file" || source == "live")
        cmdgene_click();
}

void Analyzer::cmdgene_click() {
    liveleave();
    source = "gene";
    runpause();
    showSource(panel, source);
    vstrange_change();
}

void Analyzer::cmdfile_click() {
    filesourcepanel();
    if (nofile) {
        cmdfileselect_click();
    } else {
        rectime = npoint / filefs;
        settiming();
        hsadress_change();
    }
}

void Analyzer::filesourcepanel() {
    liveleave();
    source = "file";
    runpause();
    showSource(panel, source);
}

void Analyzer::cmdfileselect_click() {
    runpause();
    inslot = -1;
    {
        FileChooser chooser(*this);
        chooser.load();
        chooser.setPattern(FileChooser::kTextPattern);
        host().chooseInputFiles(chooser);
    }
    readchosen();
}

void Analyzer::readchosen() {
    BusyPointer busy(host());
    int result = 1;
    try {
        if (inslot >= 10)
            result = readwave();
        else if (inslot >= 0)
            result = readtext();
    } catch (const std::bad_alloc&) {
        // The readers answer for their own allocations; one that escapes them came from a
        // point where the buffer can no longer be trusted.
        host().message("Error " + std::to_string(fileerror::kOutOfMemory), filetext::kReadTitle,
                       MessageIcon::Warning, MessageButtons::Ok);
        result = 2;
    }
    settleread(result);
}

void Analyzer::settleread(int result) {
    if (result == 0) {
        // The dialog's layout code names the slots that were read.
        const int layout = inslot % 10;
        loadedfiles.clear();
        if (layout == 0 || layout == 2) loadedfiles.push_back(infile[0]);
        if (layout == 1 || layout == 2) loadedfiles.push_back(infile[1]);
        if (layout == 5) loadedfiles.push_back(infile[2]);
        nofile = false;
        rectime = npoint / filefs;
        settiming();
        if (panel.hsadress.value() != 0)
            panel.hsadress.setValue(0);
        else
            hsadress_change();
        panel.hsadress.setMax(filelast);
    } else if (result == 1) {
        if (nofile) cmdgene_click();
    } else {
        nofile = true;
        cmdgene_click();
    }
    addresssteps();
}

} // namespace tavo
