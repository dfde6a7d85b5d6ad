#pragma once
// The front panel as plain data: one member per control, holding the properties that the
// instrument's behaviour sets or reads. The Qt layer mirrors this model into real widgets.

#include "core/rgb.h"
#include "core/screen_labels.h"
#include "core/scroll_bar.h"

#include <array>
#include <string>

namespace tavo {

// A place in layout units (1/1440 inch), relative to the containing control.
struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Label {
    std::string caption;
    Rgb fore = colours::green;
    bool visible = true;
    bool enabled = true;
    Rect place;
};

struct Button {
    std::string caption;
    Rgb back = colours::windowFace;
    bool enabled = true;
    bool visible = true;
};

struct Lamp {
    Rgb colour = colours::lampOff;
    bool visible = true;
    bool enabled = true;
};

struct Frame {
    std::string caption;
    bool enabled = true;
};

// A drawing area or panel whose place and visibility the behaviour changes.
struct Area {
    Rect place;
    bool visible = true;
};

// A line shape over a plotting area, in the area's layout units.
struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
};

// A rectangle outline shape over a plotting area.
struct Shape {
    Rect place;
    bool visible = false;
};

struct Timer {
    bool enabled = false;
    int intervalMs = 1;
};

struct Panel {
    // Generators (index 0 GeneratorA, 1 GeneratorB).
    std::array<Frame, 2> fragene{{{"GeneratorA"}, {"GeneratorB"}}};
    std::array<Label, 2> txtgf, txtgv, lblgsh;
    std::array<Button, 2> cmdgs, cmdgsh, cmdgfup, cmdgfdown, cmdgvup, cmdgvdown;
    std::array<Lamp, 2> ledgs;
    Button cmd_UNIT{"UNIT"};

    // Run control.
    Button cmdstart{"START"}, cmdpause{"PAUSE"};
    Lamp ledstart{colours::lampOn}, ledpause{colours::lampOff};

    // Frame geometry and method.
    Button cmdPup{"▲"}, cmdPdown{"▼"};
    std::array<Button, 2> cmdmethod{{{"Fast"}, {"Normal"}}};
    Label lblmethod;

    // Window.
    std::array<Button, 3> cmdwin{{{"RECT"}, {"HANI"}, {"FORC"}}};
    ScrollBar hsforceleft, hsforceright;
    Label lblwin, lblforce;
    std::array<Shape, 2> shforce;

    // Averaging.
    std::array<Button, 3> cmdavgmode{{{"TIME"}, {"pwr sp"}, {"Fourier"}}};
    Button cmdavgon{"ON", colours::toggleOff}, cmdavgreset{"Reset"};
    ScrollBar hsavg;
    Label lblavg;

    // Trigger.
    Button cmdtrion{"ON"}, cmdtrimode{"Mode"}, cmdtridelta{"⊿"}, cmdtrich{"Ch"}, cmdtriline{"Line"};
    ScrollBar hstrig, vstrig;
    std::array<Label, 6> lbltrig;
    std::array<Line, 2> linetx, linety;

    // Search cursor.
    ScrollBar hssearch, vssearch;
    Button cmdseaon{"ON", colours::toggleOff};
    std::array<Line, 2> linesx, linesy;

    // Display modes and views.
    std::array<Frame, 3> framode{
        {{kChannelCaptions[0]}, {kChannelCaptions[1]}, {kChannelCaptions[2]}}};
    std::array<Button, 2> cmdspec, cmdtime;
    std::array<Button, 3> cmdcorr;
    Button cmdcrsp{"SPEC"}, cmdcoh{"COH"}, cmdxfer{"XFER"}, cmdnyq{"Nyquist"};
    std::array<Button, 2> cmdnull;
    std::array<Button, 4> cmdspect{{{"MAG"}, {"PHASE"}, {"REAL"}, {"IMAG"}}};
    Button cmdsecond{"SECOND"};
    Lamp ledsecond;

    // Screens (index 0 lower, 1 upper) and their labels.
    std::array<Area, 2> picback, picfore;
    std::array<Label, 2> lblpv, lblm, lbldim, lblmv, lblmf, lblmode, lblf, lblsearch, lbloctall;
    // The decades of a long frame's logarithmic frequency axis, inside each plotting area.
    static constexpr std::size_t kDecadeLabels = 10;
    std::array<std::array<Label, kDecadeLabels>, 2> lbldecade;
    Label lblerror, lblrange;

    // Scales and ranges.
    Button cmdylog{"YLOG", colours::toggleOn}, cmdxlog{"XLOG", colours::toggleOff};
    Button cmdoct{"Oct", colours::toggleOff, true, false};
    Button cmdgainup{"▲"}, cmdgaindown{"▼"};
    ScrollBar vstrange;
    std::array<ScrollBar, 2> vsvrange;
    Frame frafreq{"FREQ"};
    std::array<Frame, 2> frav{{{"ChA"}, {"ChB"}}};

    // Input source and file playback.
    Button cmd_Source{"SOURCE"};
    // The two source set-up buttons are never shown; SOURCE runs their handlers.
    Button cmdgene{"GENE", colours::windowFace, true, false};
    Button cmdfile{"FILE", colours::windowFace, true, false};
    Button cmdfileselect{"SELECT", colours::toggleOff, false};
    Frame frafile{"FILE", false};
    Label lblfilename, lbladress, lblfile;
    ScrollBar hsadress;

    // Inverse transform and saving.
    Button cmdifft{"IFFT"}, cmdsave{"SAVE"};

    Timer timsmp{true, 1}, timred{false, 1};
    // The live source's timer (a sound card feeds the frames).
    Timer timlive{false, 10};
};

} // namespace tavo
