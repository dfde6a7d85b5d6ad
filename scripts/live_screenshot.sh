#!/bin/sh
# Renders the window measuring a filter live (noise through a private PulseAudio server's
# pipe source) on a virtual 1920x1080 display into docs/live-screenshot.png.
set -eu
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --target test_audio
mkdir -p docs
QT_QPA_PLATFORM=xcb TAVO_LIVE_SCREENSHOT="$PWD/docs/live-screenshot.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test_audio --gtest_filter='LiveScreenshot.*'
echo "wrote docs/live-screenshot.png"
