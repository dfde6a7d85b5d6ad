#!/usr/bin/env bash
# Runs the window at the 1 ms timer with N = 1024 and both screens for SECONDS (default 5) on
# a virtual display and prints its CPU use and paint rate. BUILD_DIR defaults to build-rel.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build-rel}
QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1920x1080x24' "$dir/bench_ui_window_cpu" "${1:-5}"
