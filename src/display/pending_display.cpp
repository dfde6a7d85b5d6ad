// Placeholders until the display engine lands.
#include "core/analyzer.h"

namespace tavo {
void Analyzer::cmdtime_click(int) {}
void Analyzer::cmdspec_click(int) {}
void Analyzer::cmdcorr_click(int) {}
void Analyzer::cmdcrsp_click(int) {}
void Analyzer::cmdcoh_click(int) {}
void Analyzer::cmdxfer_click() {}
void Analyzer::cmdnyq_click() {}
void Analyzer::cmdspect_click(int) {}
void Analyzer::cmdsecond_click() {}
void Analyzer::cmdnull_click(int) {}
void Analyzer::twoscreens() {}
void Analyzer::onescreen() {}
void Analyzer::applyscreen() {}
void Analyzer::drawscreens() {}
void Analyzer::plottime(int) {}
void Analyzer::plotfreq(int) {}
} // namespace tavo
