// Placeholders until the data files land.
#include "core/analyzer.h"

namespace tavo {
void Analyzer::cmd_Source_click() {}
void Analyzer::cmdgene_click() {}
void Analyzer::cmdfile_click() {}
void Analyzer::cmdfileselect_click() {}
void Analyzer::hsadress_change() {}
void Analyzer::timred_timer() {}
int Analyzer::readtext() {
    return 1;
}
int Analyzer::readwave() {
    return 1;
}
} // namespace tavo
