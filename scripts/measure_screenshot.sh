#!/bin/sh
# Renders the form measuring a filter heard 1 ms late through a private PulseAudio server's
# pipe source (delay compensated, XFER smoothed over 1/6 octave above the coherence) on a
# virtual display into docs/measure-screenshot.png.
set -eu
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --target test_audio
mkdir -p docs
QT_QPA_PLATFORM=xcb TAVO_MEASURE_SCREENSHOT="$PWD/docs/measure-screenshot.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test_audio --gtest_filter='LiveWindowTest.ADelayedSystemReadsUnbiasedOnceItsDelayIsTakenOut'
echo "wrote docs/measure-screenshot.png"
