#!/usr/bin/env bash
# Builds in Release (build-rel/) and runs every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=build-rel BUILD_TYPE=Release ./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for b in build-rel/bench_*; do
    [ -x "$b" ] && [ -f "$b" ] && "$b"
done
# tavo-analyze against scipy on a 10-minute stereo recording (about five CPU minutes).
/usr/bin/python3 bench/analyze_vs_scipy.py build-rel/tavo-analyze
