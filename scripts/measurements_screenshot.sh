#!/bin/sh
# Renders the window with the Measurements panel reading a distorted sine on a virtual display
# into docs/measurements-screenshot.png.
set -eu
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --target test_ui
mkdir -p docs
QT_QPA_PLATFORM=xcb TAVO_MEASUREMENTS_SCREENSHOT="$PWD/docs/measurements-screenshot.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test_ui --gtest_filter='MeasurementsPanel.*'
echo "wrote docs/measurements-screenshot.png"
