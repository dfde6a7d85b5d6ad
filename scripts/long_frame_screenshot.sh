#!/bin/sh
# Renders the window analyzing two live tones 5 Hz apart at N = 32768 (through a private
# PulseAudio server's pipe source) on a virtual 1920x1080 display into
# docs/long-frame-screenshot.png.
set -eu
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --target test_audio
mkdir -p docs
QT_QPA_PLATFORM=xcb TAVO_LONG_SCREENSHOT="$PWD/docs/long-frame-screenshot.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test_audio --gtest_filter='LiveLongFrame.*'
echo "wrote docs/long-frame-screenshot.png"
