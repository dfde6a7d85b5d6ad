/*
 * Runs the Normal transform on both channels with the cosine and sine tables.
 */
#include "analysis/direct_transforms.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::dftnormal() {
    dftNormal(npoint, nline, wintab.column(winidx), wave.column(0), wave.column(1),
              {costab, sintab}, specre, specim);
}

} // namespace tavo
