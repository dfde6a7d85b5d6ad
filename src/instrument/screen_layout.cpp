// The two arrangements of the screens: the lower screen at half height under the upper one,
// or alone and stretched over the area of both.
#include "core/surface.h"
#include "instrument/analyzer.h"

namespace tavo {

namespace {

// The drawers read the plotting area's size from its surface, so it follows the panel.
void fitSurface(Analyzer& a) {
    const Rect& place = a.panel.picfore[0].place;
    a.picfore(0).setScaleSize(place.width, place.height);
}

} // namespace

void Analyzer::twoscreens() {
    Panel& p = panel;
    p.picback[0].place.height = p.picback[1].place.height;
    p.picback[0].place.top = p.picback[1].place.top + p.picback[1].place.height;
    p.picfore[0].place.height = p.picfore[1].place.height;
    p.picfore[0].place.top = p.picfore[1].place.top;
    for (auto* labels : {&p.lblpv, &p.lbldim, &p.lblm, &p.lblmv, &p.lblmode, &p.lblf, &p.lblmf,
                         &p.lblsearch, &p.lbloctall})
        (*labels)[0].place.top = (*labels)[1].place.top;
    ycentre[0] = ycentre[1];
    p.shforce[0].place.height = p.shforce[1].place.height;
    fitSurface(*this);
    p.vstrig.change();
}

void Analyzer::onescreen() {
    Panel& p = panel;
    dispmode[1] = "";
    p.picback[1].visible = false;
    p.picback[0].place.top = p.picback[1].place.top;
    p.picback[0].place.height = 2 * p.picback[1].place.height;
    Rect& fore = p.picfore[0].place;
    fore.top = 0;
    fore.height = p.picback[0].place.height - 2 * p.lblmode[1].place.height;
    p.lblpv[0].place.top = fore.top;
    p.lbldim[0].place.top = fore.top + fore.height / 2;
    p.lblm[0].place.top = p.lbldim[0].place.top - p.lbldim[0].place.height;
    p.lblmv[0].place.top = fore.top + fore.height - p.lblmode[1].place.height;
    p.lblmode[0].place.top = fore.top + fore.height;
    p.lblf[0].place.top = p.lblmf[0].place.top = p.lblmode[0].place.top;
    p.lblsearch[0].place.top = p.lbloctall[0].place.top =
        p.lblmode[0].place.top + p.lblmode[0].place.height;
    ycentre[0] = (fore.height - 10) * 0.5;
    p.shforce[0].place.height = fore.height;
    fitSurface(*this);
    p.vstrig.change();
}

} // namespace tavo
