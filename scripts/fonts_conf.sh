#!/usr/bin/env bash
# Writes a fontconfig file (argument 1) that shows only the fonts of the font packages
# scripts/setup.sh installs, so the tests see what a fresh machine sees, whatever else is here.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
mkdir -p "$(dirname "$out")"
pkgs=$(grep -o 'fonts-[a-z0-9-]*' scripts/setup.sh | sort -u)
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for p in $pkgs; do
        dpkg -L "$p" | grep -E '\.(ttf|ttc|otf|pfb|t1)$' | xargs -r -n1 dirname
    done | sort -u | sed 's|.*|  <dir>&</dir>|'
    echo "  <cachedir>$(realpath -m "$(dirname "$out")")/fontconfig-cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
} >"$out"
