// Placeholders until the trigger, search cursor and derived functions land.
#include "core/analyzer.h"

namespace tavo {
// Both seek functions return false whatever the analyzer's state, and nyqreadout at the end
// returns an empty string.
bool Analyzer::trigseekgen() { return false; }
bool Analyzer::trigseekfile() { return false; }
// The other functions, from the trigger lines through the search cursor, have empty bodies, so
// calling them changes nothing, whatever their argument.
void Analyzer::triglines() {}
void Analyzer::hstrig_change() {}
void Analyzer::vstrig_change() {}
void Analyzer::cmdtrion_click() {}
void Analyzer::cmdtrimode_click() {}
void Analyzer::cmdtridelta_click() {}
void Analyzer::cmdtrich_click() {}
void Analyzer::cmdtriline_click() {}
void Analyzer::autocorr(int) {}
void Analyzer::crosscorr(int) {}
void Analyzer::nyquistplot(int) {}
void Analyzer::hssearch_change() {}
void Analyzer::vssearch_change() {}
void Analyzer::cmdseaon_click() {}
void Analyzer::searchreadout() {}
std::string Analyzer::nyqreadout() const { return {}; }
} // namespace tavo
