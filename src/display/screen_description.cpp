#include "display/screen_description.h"

namespace tavo {

namespace {

// Label texts may break over lines; a description line keeps them on one.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

} // namespace

std::string screenDescription(const Panel& p, int s) {
    const auto u = static_cast<std::size_t>(s);
    std::string text = oneLine(p.lblmode[u].caption);
    if (!p.lblm[u].caption.empty()) text += " " + oneLine(p.lblm[u].caption);
    // An axis is told once both of its ends are labelled.
    // An axis whose start is not labelled (a spectrum's, a waveform's) is told by its end.
    auto axis = [&text](const char* name, const Label& from, const Label& to,
                        const std::string& unit) {
        if (to.caption.empty()) return;
        const std::string end = oneLine(to.caption) + (unit.empty() ? "" : " " + oneLine(unit));
        text += std::string("\n") + name + " ";
        text += from.caption.empty() ? end + " まで" : oneLine(from.caption) + " ～ " + end;
    };
    axis("縦軸", p.lblmv[u], p.lblpv[u], p.lbldim[u].caption);
    axis("横軸", p.lblmf[u], p.lblf[u], {});
    if (p.lblsearch[u].visible && !p.lblsearch[u].caption.empty())
        text += "\n" + oneLine(p.lblsearch[u].caption);
    return text;
}

} // namespace tavo
