#!/usr/bin/env bash
# Sets up, builds and runs every test (engine tests headless, UI tests offscreen).
# The tests see only the fonts of the packages scripts/setup.sh installs, as a fresh machine does.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
dir=${BUILD_DIR:-build}
./scripts/fonts_conf.sh "$dir/fonts/fonts.conf"
export FONTCONFIG_FILE=$PWD/$dir/fonts/fonts.conf
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j2
