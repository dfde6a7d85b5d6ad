/*
 * Sets the analyzer up in two stages. The constructor keeps the host and both surfaces by pointer,
 * so they must outlive it, and calls buildPanel, which gives the controls their design captions,
 * places and scale sizes and binds each scroll bar to its handler. load then sets the starting
 * state of generators, screens, trigger, averaging, input and sampling, and runs framesetup and
 * the range bars' handlers to derive what follows from that state. unload only hides the help.
 */
#include "instrument/analyzer.h"

#include "core/number_text.h"
#include "core/surface.h"
#include "live/aligned_ring.h"
#include "measure/smoothed_frame.h"

namespace tavo {

Analyzer::Analyzer(Host& host, Surface& lower, Surface& upper)
    : host_(&host), surfaces_{&lower, &upper} {
    // The scroll-bar handlers bound here capture this and call back into this analyzer.
    buildPanel();
}

Analyzer::~Analyzer() = default;

void Analyzer::buildPanel() {
    Panel& p = panel;
    for (std::size_t i = 0; i < 2; ++i) {
        p.cmdgs[i].caption = "power";
        p.cmdgs[i].back = colours::toggleOff;
        p.cmdgfup[i].caption = "▲";
        p.cmdgfdown[i].caption = "▼";
        p.cmdgvup[i].caption = "▲";
        p.cmdgvdown[i].caption = "▼";
        p.cmdspec[i].caption = "SPEC";
        p.cmdtime[i].caption = "TIME";
        p.cmdnull[i].caption = i == 1 ? "null" : "";
    }
    for (auto& b : p.cmdcorr) b.caption = "CORR";

    p.lblmethod.caption = "N=256 Fast";
    p.lblwin.caption = "Window : RECT";
    p.lblforce.caption = "( ****-**** )";
    p.lblforce.visible = false;
    p.lblerror.fore = colours::red;
    p.lblrange.caption = "ChA:1V  ChB:1V   Sampling:";
    p.lblavg.caption = "AVG : TIME 0/16";
    p.lblfile.visible = false;
    p.lblfilename.enabled = false;
    static const char* const trig[6] = {"Trig :", "X=0point", "Y=0%", "+delta", "ChA", "REPEAT"};
    for (std::size_t i = 0; i < 6; ++i) p.lbltrig[i].caption = trig[i];

    // Screens in the design (two-screen) layout; places relative to picback(s).
    p.picback[1].place = {0, 480, 5316, 2040};
    p.picback[0].place = {0, 2520, 5292, 2040};
    for (std::size_t s = 0; s < 2; ++s) {
        p.picfore[s].place = {600, 0, kPlotWidth, kPlotHeight};
        p.lblpv[s].place = {0, 0, 612, 252};
        p.lblm[s].place = {0, 516, 612, 252};
        p.lbldim[s].place = {0, 768, 612, 252};
        p.lblmv[s].place = {0, 1272, 612, 252};
        p.lblmf[s].place = {600, 1560, 600, 252};
        p.lblmode[s].place = {2160, 1560, 1812, 252};
        p.lblf[s].place = {4980, 1560, 600, 252};
        p.lblsearch[s].place = {s == 0 ? 1080.0 : 960.0, 1740, 3000, 252};
        p.lbloctall[s].place = {s == 0 ? 3720.0 : 3600.0, 1740, 1500, 252};
        p.lblsearch[s].caption = "X=0.00 sec            Y=0.00 V";
        p.lblsearch[s].visible = false;
        for (auto& decade : p.lbldecade[s]) decade.visible = false;
        p.lblm[s].caption = "REAL";
        p.shforce[s].place = {0, 0, 0, kPlotHeight};
        p.linetx[s] = {0, 0, 0, 4000, false};
        p.linety[s] = {0, 0, 4680, 0, false};
        p.linesx[s] = {0, 0, 0, 4000, false};
        p.linesy[s] = {0, 0, 4680, 0, false};
        picfore(static_cast<int>(s)).setScaleSize(kPlotWidth, kPlotHeight);
    }
    p.lblmode[0].caption = "TIME ChA";
    p.lblmode[1].caption = "TIME ChB";

    // Scroll bars with their design ranges; framesetup and the start-up give the rest.
    auto bind = [](ScrollBar& bar, int min, int max, int value, auto handler) {
        // Min and max go before the value so it falls in range, and onChange is set last, so
        // building the panel runs no handler.
        bar.setMin(min);
        bar.setMax(max);
        bar.setValue(value);
        bar.onChange = handler;
    };
    bind(p.hssearch, 0, 1, 0, [this] { hssearch_change(); });
    bind(p.vssearch, -1, 0, 0, [this] { vssearch_change(); });
    p.vssearch.smallChange = 10;
    bind(p.hstrig, 0, 1, 0, [this] { hstrig_change(); });
    bind(p.vstrig, -100, 100, 0, [this] { vstrig_change(); });
    bind(p.hsforceleft, 0, 1, 0, [this] { hsforceleft_change(); });
    bind(p.hsforceright, 0, 1, 0, [this] { hsforceright_change(); });
    p.hsforceleft.largeChange = 10;
    p.hsforceright.largeChange = 10;
    // The averaging bar starts at 16, as lblavg's caption shows.
    bind(p.hsavg, 1, 256, 16, [this] { hsavg_change(); });
    bind(p.vstrange, -1, 19, 0, [this] { vstrange_change(); });
    // Both voltage bars share vsvrange_change, each handler capturing its own channel.
    for (int ch = 0; ch < 2; ++ch)
        bind(p.vsvrange[static_cast<std::size_t>(ch)], -1, 20, 0,
             [this, ch] { vsvrange_change(ch); });
    bind(p.hsadress, 0, 0, 0, [this] { hsadress_change(); });
    p.hsadress.largeChange = 10;
    p.hsadress.enabled = false;
    p.lbladress.enabled = false;
}

void Analyzer::load() {
    Panel& p = panel;
    // 1. Generators.
    for (std::size_t i = 0; i < 2; ++i) {
        genfreq[i] = 1;
        // genomega is kept at 2π × genfreq.
        genomega[i] = kTwoPi * genfreq[i];
        p.txtgf[i].caption = gtext(genfreq[i]) + "Hz";
        genamp[i] = 1;
        p.txtgv[i].caption = gtext(genamp[i]) + "V";
        p.lblgsh[i].caption = "sin";
        genpower[i] = "OFF";
        p.ledgs[i].colour = colours::lampOff;
        p.txtgv[i].fore = p.txtgf[i].fore = p.lblgsh[i].fore = colours::black;
    }
    // 2.-5. Screens.
    dispmode = {"TIME", "TIME"};
    dispch = {0, 1};
    for (std::size_t s = 0; s < 2; ++s) {
        // ycentre is half of the screen's height less 10: a height of 2010 gives 1000.
        ycentre[s] = (p.picfore[s].place.height - 10) * 0.5;
        p.shforce[s].place.height = picfore(static_cast<int>(s)).scaleHeight();
    }
    // One xcentre serves both screens, taken from screen 0; buildPanel gave both the same
    // kPlotWidth.
    xcentre = (p.picfore[0].place.width - 10) * 0.5;
    // 6.
    method = "Fast";
    paused = false;
    actscreen = 0;
    ylog = true;
    p.cmdylog.back = colours::toggleOn;
    xlog = 0;
    winidx = 0;
    // 7.
    p.lbloctall[0].caption.clear();
    p.lbloctall[1].caption.clear();
    // 8.-10.
    trigslope = 1;
    trigline = false;
    trigmode = "REPEAT";
    trigstate = "OFF";
    avgcount = 0;
    avgon = false;
    avgmode = "TIME";
    searchon = "OFF";
    searchpos = 0;
    searchline = 0;
    // 11.-13.
    infile = {"", "", ""};
    nofile = true;
    source = "gene";
    p.cmdgs[0].back = p.cmdgs[1].back = colours::activeInput;
    unitval = 1;
    // 14.
    npoint = 256;
    nline = 100;
    pfact = 8;
    // framesetup comes after npoint, nline and pfact are set, and before the range bars, whose
    // setup it finishes.
    framesetup();
    // 15. The time range bar derives rectime and the timing. Setting it runs its handler
    // only when the value changes, so run it directly when the bar already stands there.
    if (p.vstrange.value() != 8)
        p.vstrange.setValue(8);
    else
        vstrange_change();
    // 16.
    vrange[0] = vrange[1] = 1;
    // The voltage bars follow the time bar's rule: change() runs the handler when 9 already
    // stands, so each channel's handler runs once either way.
    for (auto& bar : p.vsvrange) {
        if (bar.value() != 9)
            bar.setValue(9);
        else
            bar.change();
    }
    // 17.-18.
    outfile = {"", ""};
    // filefs holds 1 until a WAVE file sets it.
    filefs = 1;
    p.timsmp = {true, 1};
    p.timred = {false, 1};
}

void Analyzer::unload() {
    // Only the help is hidden; the analyzer's state is left as it is.
    host().hideHelp();
}

} // namespace tavo
