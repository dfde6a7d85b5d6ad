#!/usr/bin/env bash
# Builds the Debian package from the already built tree (BUILD_DIR, default build/), checks the
# desktop entry, the AppStream data and the manual pages, checks the package with lintian,
# installs it with apt-get as a user would, runs the installed program, and removes the package
# again (KEEP_PACKAGE=1 keeps it).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
[ -f "$dir/build.ninja" ] || ./scripts/build.sh

desktop-file-validate packaging/*.desktop
# Errors and warnings fail. Two notes remain: <developer> is newer than Debian 12's AppStream
# 0.16 (which reads <developer_name> beside it), and the component id's capital letter, which
# the desktop entry's file name and the window's desktop file name share.
appstreamcli validate --pedantic --no-net packaging/*.metainfo.xml
# groff exits 0 whatever it warns about: any word from it fails.
for page in packaging/*.1; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$warnings" >&2
        exit 1
    fi
done

cmake --build "$dir" --target tavo_installed
rm -f "$dir"/tavo_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/tavo_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb" | awk '{print $6}'
# Every tag lintian knows fails, down to the pedantic and experimental ones.
lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb"
echo "lintian: no tags"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "./$deb" >/dev/null
version=$(/usr/bin/tavo --version)
echo "installed: $version"
# "tavo 1.3.0 (TAVO - Ver.1.3β)": the package's version, then the caption's.
case "$version" in
"tavo $(dpkg-deb -f "$deb" Version) ("*")") ;;
*) echo "the installed program says another version: $version" >&2; exit 1 ;;
esac
# The Python module imports from Debian's python3 and analyzes.
/usr/bin/python3 -c "import tavo, numpy; r = tavo.analyze(numpy.ones(1024), fs=1000.0); assert r.frames == 4"
# An unknown option is refused with a usage line and exit code 2.
set +e
/usr/bin/tavo --no-such-option 2>/dev/null
rc=$?
set -e
[ "$rc" -eq 2 ]
[ "${KEEP_PACKAGE:-0}" = 1 ] || $sudo apt-get purge -y -qq tavo >/dev/null
echo "package ok: $deb"
