#!/bin/sh
# Builds the window and renders it, live, on a virtual 1920x1080 display into
# docs/screenshot.png (the window picks its zoom from that screen, as on a desktop).
set -eu
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --target test_ui
mkdir -p docs
QT_QPA_PLATFORM=xcb TAVO_SCREENSHOT="$PWD/docs/screenshot.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test_ui --gtest_filter='Screenshot.*'
echo "wrote docs/screenshot.png"
