#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Cheap when everything is already there: apt runs only for missing packages.
set -euo pipefail
pkgs=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgtest-dev libgmock-dev libbenchmark-dev
      qt6-translations-l10n fonts-noto-cjk fonts-dejavu-core fonts-urw-base35 xvfb xauth xdotool ccache
      libcli11-dev libfftw3-dev zlib1g-dev pkg-config python3-scipy python3-numpy time
      dpkg-dev file desktop-file-utils appstream lintian
      libpulse-dev pulseaudio pulseaudio-utils libsndfile1-dev sox
      python3-dev pybind11-dev python3-pybind11 python3-pytest python3-distributed python3-dask)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
