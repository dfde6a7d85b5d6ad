#pragma once
// What a frame is analyzed with, in every face: its length, the transform, the window and the
// amplitude correction.

#include "analysis/window_shapes.h"
#include "core/frame_constants.h"

namespace tavo {

// The transforms: the window's two direct ones (N = 256, 512, 1024) and FFTW's (any power of
// two from 64 to 65536).
enum class Method { Fast, Normal, Fft };

// The windows: the panel's three and the Analysis menu's shapes.
enum class WindowKind { Rect = 0, Hani = 1, Forc = 2, Shape = 3 };

struct FrameSpec {
    long long n = 256;
    Method method = Method::Fast;
    WindowKind window = WindowKind::Rect;
    long long forceLeft = 0, forceRight = 0;  // FORC: the points weighted 1, both ends included
    WindowShape shape = WindowShape::Hamming; // a menu shape, and Kaiser's β
    double beta = 0;
    bool amplitudeCorrection = false; // the lines divided by the window's coherent gain

    long long lines() const { return frameLines(n); }
};

} // namespace tavo
