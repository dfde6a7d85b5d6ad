/*
 * Configures an Analyzer panel and builds a batch FrameEngine from parsed options. setUpAnalyzer
 * applies N, method, window and force limits in that order, routes the display mode through
 * showOnLowerScreen, and then derives the record time from the analyzer's own npoint and the rate
 * before calling settiming. makeEngine builds a ScreenSetting from screenLabels with the same
 * rate-based timing and hands it to a FrameEngine.
 */
#include "cli/engine_setup.h"

#include "cli/frame_engine.h"
#include "core/screen_labels.h"

namespace tavo::cli {

void setUpAnalyzer(Analyzer& a, const Options& o, double rate) {
    // N set directly: pressing N ▲ up to it would build the tables of every N on the way.
    if (builtInSize(o.n)) a.setframelength(static_cast<int>(o.n));
    a.cmdmethod_click(o.method == Method::Normal ? 1 : 0);
    if (o.window == 3)
        a.setwindow(o.shape, o.beta);
    else
        a.cmdwin_click(o.window);
    // Force limits are set only for window 2, and only when N was applied by setframelength above.
    if (o.window == 2 && builtInSize(o.n)) {
        a.panel.hsforceleft.setValue(static_cast<int>(o.forceLeft));
        a.panel.hsforceright.setValue(static_cast<int>(o.forceRight));
    }
    a.ampcorr = o.amplitudeCorrection;
    showOnLowerScreen(a, o.mode, o.ch, o.view);
    a.smoothing = o.smooth;
    a.cohblank = o.coherenceBlanking;
    // npoint is read back from the analyzer rather than taken from o.n, so a size that builtInSize
    // rejected leaves the earlier frame length in effect here.
    a.rectime = static_cast<double>(a.npoint) / rate;
    a.settiming();
}

void showOnLowerScreen(Analyzer& a, const std::string& m, int ch, int view) {
    if (m == "TIME")
        a.cmdtime_click(ch);
    else if (m == "SPEC")
        a.cmdspec_click(ch);
    else if (m == "CORR")
        a.cmdcorr_click(ch);
    else if (m == "CRSP")
        a.cmdcrsp_click(2);
    else if (m == "XFER")
        a.cmdxfer_click();
    else if (m == "COH")
        a.cmdcoh_click(2);
    else
        a.cmdnyq_click();
    // Views from 4 up go through setxferview by word. Lower non-zero views press the view button
    // only in the three spectrum modes, and view 0 keeps the default.
    if (view >= 4)
        a.setxferview(viewWord(view));
    else if ((m == "SPEC" || m == "CRSP" || m == "XFER") && view != 0)
        a.cmdspect_click(view);
}

std::unique_ptr<BatchEngine> makeEngine(const Options& o, double rate) {
    const ScreenLabels labels = screenLabels(o.mode, o.ch, o.view);
    ScreenSetting screen;
    screen.mode = o.mode;
    screen.ch = o.ch;
    screen.caption = labels.caption;
    screen.view = labels.view;
    // dt reduces to 1/rate and df to rate/N. For example, N = 1024 at 48000 Hz gives df = 46.875
    // Hz.
    const double rectime = static_cast<double>(o.n) / rate;
    screen.dt = rectime / static_cast<double>(o.n);
    screen.df = 1 / rectime;
    return std::make_unique<FrameEngine>(o, screen);
}

} // namespace tavo::cli
