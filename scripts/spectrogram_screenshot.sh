#!/bin/sh
# Renders the spectrogram window following a live sweep (through a private PulseAudio
# server's pipe source) on a virtual display into docs/spectrogram-screenshot.png.
set -eu
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --target test_audio
mkdir -p docs
QT_QPA_PLATFORM=xcb TAVO_SPECTROGRAM_SCREENSHOT="$PWD/docs/spectrogram-screenshot.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test_audio --gtest_filter='LiveSpectrogram.*'
echo "wrote docs/spectrogram-screenshot.png"
