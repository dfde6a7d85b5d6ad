/*
 * Runs the Fast transform on both channels' frames with the current window, filling specre and
 * specim.
 */
#include "analysis/direct_transforms.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::dftfast() {
    dftFast(npoint, nline, wintab.column(winidx), wave.column(0), wave.column(1),
            {pfact, msub, pcos, psin, twcos, twsin},
            {stgare, stgaim, stgbre, stgbim, winblock_.data()}, specre, specim);
}

} // namespace tavo
