#include "analysis/direct_transforms.h"
#include "core/busy_pointer.h"
#include "core/number_text.h"
#include "core/surface.h"
#include "instrument/analyzer.h"

#include <array>
#include <cmath>

namespace tavo {

namespace {

struct Geometry {
    std::int32_t npoint, nline;
    std::int16_t pfact;
};
// The only three frame geometries, in the order the N buttons cycle through them.
constexpr std::array<Geometry, 3> kGeometries{
    {{256, 100, fastFactor(256)}, {512, 200, fastFactor(512)}, {1024, 400, fastFactor(1024)}}};

} // namespace

void Analyzer::framesetup() {
    const int n = npoint;
    const int k = nline;
    const int p = pfact;
    lastpt = n - 1;
    pfactm1 = static_cast<std::int16_t>(p - 1);
    msub = static_cast<std::int16_t>(roundEven(static_cast<double>(n) / p));
    msubm1 = static_cast<std::int16_t>(msub - 1);
    const int m = msub;

    // Beyond the geometry cycle only the FFT method runs: its tables would take gigabytes.
    const bool tabled = n <= kLongestTabled;
    const int tk = tabled ? k : -1;
    const int tm = tabled ? m : 0;
    const int tp = tabled ? p : 0;

    wave.redim(lastpt, 1);
    // Columns 0 … 2 are the panel's windows, column 3 the Analysis menu's.
    wintab.redim(lastpt, 3);
    costab.redim(tabled ? lastpt : -1, tk);
    sintab.redim(tabled ? lastpt : -1, tk);
    specre.redim(k, 1);
    specim.redim(k, 1);
    pwrsp.redim(k, 1);
    crsre.redim(0, k);
    crsim.redim(0, k);
    avgre.redim(k, 1);
    avgim.redim(k, 1);
    avgwave.redim(lastpt, 1);
    avgpwr.redim(k, 1);
    avgcrsre.redim(0, k);
    avgcrsim.redim(0, k);
    stgare.redim(tm - 1, tp - 1);
    stgaim.redim(tm - 1, tp - 1);
    stgbre.redim(tm - 1, tp - 1);
    stgbim.redim(tm - 1, tp - 1);
    pcos.redim(tp - 1, tp - 1);
    psin.redim(tp - 1, tp - 1);
    twcos.redim(tm - 1, tk);
    twsin.redim(tm - 1, tk);
    corrbuf.redim(n, 2);
    plotx.redim(0, lastpt);
    plotxl.redim(1, k);
    ploty.redim(lastpt, 1);
    plotok.redim(lastpt, 1);
    ploty2.redim(k, 1);
    linebuf.redim(k, 1);

    const double w0 = picfore(0).scaleWidth();
    const double w1 = picfore(1).scaleWidth();
    xstep = (w0 - 10) / lastpt;
    xlinestep = (w0 - 10) / k;

    for (int i = 0; i <= lastpt; ++i) {
        wintab(i, 0) = 1;
        plotx(i) = xstep * i;
    }
    fillHanning(wintab.column(1), static_cast<std::size_t>(n));
    fillWindow(winshape, winbeta, wintab.column(3), static_cast<std::size_t>(n));
    for (int j = 1; j <= k; ++j) {
        plotxl(0, j) = xlinestep * j;
        plotxl(1, j) =
            10 + (w1 - 20) * std::log(static_cast<double>(j)) / std::log(static_cast<double>(k));
    }
    if (tabled) {
        fillNormalTables(n, k, costab, sintab);
        fillFastTables(n, k, p, m, pcos, psin, twcos, twsin);
    }
    winblock_.assign(static_cast<std::size_t>(tm) * 2, 0.0);
    if (!fft_ || fft_->size() != static_cast<std::size_t>(n))
        fft_ = std::make_unique<FftPlan>(static_cast<std::size_t>(n));
    fftsums_.assign(static_cast<std::size_t>(n), 0.0);

    // The bars follow the new frame; each value that changes runs its handler.
    panel.hssearch.setValue(0);
    panel.hssearch.setMax(lastpt);
    panel.vssearch.setMin(-lastpt);
    panel.hstrig.setValue(0);
    panel.hstrig.setMax(lastpt);
    panel.hsforceleft.setValue(0);
    panel.hsforceright.setValue(1);
    panel.hsforceright.setMax(lastpt);
    panel.hsforceright.setValue(lastpt);

    // The averaging buffers are empty now: an average that went on counting would weigh its
    // next frame against zeros, so it starts again from its first frame.
    avgcount = 0;
    panel.lblavg.caption = avglabel();
}

void Analyzer::stepGeometry(int direction) {
    const BusyPointer busy(host());
    std::size_t row = 0;
    for (std::size_t r = 0; r < kGeometries.size(); ++r)
        if (kGeometries[r].npoint == npoint) row = r;
    // A frame beyond the cycle counts as the row after 1024: ▲ wraps to 256 as from 1024,
    // ▼ steps down to 1024.
    if (longframe()) row = kGeometries.size() - 1 + (direction > 0 ? 0 : 1);
    row = (row + kGeometries.size() + static_cast<std::size_t>(direction > 0 ? 1 : 2)) %
          kGeometries.size();
    applyGeometry(kGeometries[row].npoint, kGeometries[row].nline, kGeometries[row].pfact);
}

void Analyzer::applyGeometry(int n, int k, int p) {
    npoint = n;
    nline = k;
    pfact = static_cast<std::int16_t>(p);
    methodlabel();
    framesetup();
    if (source == "file") rectime = npoint / filefs;
    if (source == "live") rectime = npoint / liverate;
    // The kept frame of a failed input is gone with the new N: the generators' timing returns.
    if (source == "gene" && livekept) {
        livekept = false;
        vstrange_change();
    }
    settiming();
    addresssteps();
    if (filelast < lastpt && !nofile) {
        nofile = true;
        panel.lbladress.caption.clear();
        // The live source does not depend on the file; it only forgets the file's name.
        if (source == "live") {
            livefilename.clear();
        } else {
            panel.lblfilename.caption.clear();
            cmdgene_click();
        }
    }
    if (source == "live")
        livecut(-1);
    else if (source != "gene")
        hsadress_change();
    else
        drawscreens();
}

void Analyzer::cmdPup_click() {
    stepGeometry(+1);
}
void Analyzer::cmdPdown_click() {
    stepGeometry(-1);
}

void Analyzer::cmdmethod_click(int index) {
    method = panel.cmdmethod[static_cast<std::size_t>(index)].caption;
    methodlabel();
}

const std::string& Analyzer::framemethod() const {
    static const std::string fft = "FFT";
    return longframe() ? fft : method;
}

void Analyzer::methodlabel() {
    panel.lblmethod.caption = "N=" + std::to_string(npoint) + " " + framemethod();
}

void Analyzer::setmethod(const std::string& name) {
    if (name != "Fast" && name != "Normal" && name != "FFT") return;
    method = name;
    methodlabel();
}

void Analyzer::setframelength(int n) {
    if (n == npoint) return;
    for (const auto& g : kGeometries) {
        if (g.npoint == n) {
            const BusyPointer busy(host());
            applyGeometry(g.npoint, g.nline, g.pfact);
            return;
        }
    }
    if (n <= kLongestTabled || n > kLongestFrame || (n & (n - 1)) != 0) return;
    const BusyPointer busy(host());
    // K = 100·N/256 as in the cycle; P and M only serve the Fast transform, which long frames
    // never use.
    applyGeometry(n, static_cast<int>(frameLines(n)), 16);
}

} // namespace tavo
