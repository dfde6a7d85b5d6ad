// Placeholders until the spectral engine lands: every frame analyses to zero spectra.
#include "core/analyzer.h"

namespace tavo {
void Analyzer::dftnormal() {}
void Analyzer::dftfast() {}
void Analyzer::powerstep() {}
void Analyzer::forcewindow() {}
void Analyzer::forcemarks() {}
void Analyzer::cmdwin_click(int) {}
void Analyzer::hsforceleft_change() {}
void Analyzer::hsforceright_change() {}
void Analyzer::analyseframe() {}
void Analyzer::avgreset() {}
std::string Analyzer::avglabel() const { return {}; }
void Analyzer::cmdavgon_click() {}
void Analyzer::cmdavgmode_click(int) {}
void Analyzer::cmdavgreset_click() {}
void Analyzer::hsavg_change() {}
} // namespace tavo
