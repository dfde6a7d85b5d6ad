#!/usr/bin/env bash
# Prints the resident memory of the window (build/tavo on a virtual display) at N = 256 and
# after switching to N = 65536 through Analysis ▸ Frame length and back, with and without the
# spectrogram window shown, with nothing loaded and with a 60 s stereo WAVE loaded. VmRSS is
# the memory held then, VmHWM the most held so far; both are read from /proc/PID/status.
# Needs xvfb-run and xdotool (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
tavo=${TAVO:-build/tavo}
[ -x "$tavo" ] || { echo "build $tavo first (scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -q -n -r 48000 -c 2 -b 16 "$work/tones.wav" synth 60 sine 1000 sine 440 vol 0.5

# One run: $1 = spectrogram shown (yes/no), $2 = file to load (may be empty).
measure() {
    local spectrogram=$1 file=$2
    XDG_CONFIG_HOME="$work/config" HOME="$work" xvfb-run -a -s "-screen 0 1920x1080x24" \
        bash -s "$tavo" "$spectrogram" "$file" <<'RUN'
set -eu
tavo=$1 spectrogram=$2 file=$3
QT_QPA_PLATFORM=xcb "$tavo" --lang en ${file:+"$file"} >/dev/null 2>&1 &
pid=$!
kib() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$pid/status"; }
mib() { echo $(( ($(kib "$1") + 512) / 1024 )); }
window=$(xdotool search --sync --onlyvisible --pid "$pid" --name TAVO | head -n 1)
keys() {
    xdotool windowfocus --sync "$window"
    xdotool key --delay 150 "$@"
    sleep 1
}
sleep 3
if [ -n "$file" ]; then
    # The file chooser comes up with the file chosen: its OK loads it.
    window=$(xdotool search --onlyvisible --pid "$pid" --name "Load data file" | tail -n 1)
    keys Return
    window=$(xdotool search --onlyvisible --pid "$pid" --name TAVO | head -n 1)
fi
if [ "$spectrogram" = yes ]; then keys alt+v s; sleep 2; fi
rss256=$(mib VmRSS)
# The ninth and last frame length: 65536.
keys alt+a Right Down Down Down Down Down Down Down Down Return
sleep 4
rss65536=$(mib VmRSS)
keys alt+a Right Return # back to the first: 256
sleep 3
input="nothing loaded"
[ -z "$file" ] || input="WAVE loaded"
printf '%-11s %-16s %6s MB %8s MB %8s MB %8s MB\n' "$spectrogram" "$input" \
    "$rss256" "$rss65536" "$(mib VmRSS)" "$(mib VmHWM)"
kill "$pid"
wait "$pid" || true
RUN
}

printf '%-11s %-16s %9s %11s %11s %11s\n' spectrogram input "RSS 256" "RSS 65536" "back 256" \
    "peak"
for spectrogram in no yes; do
    measure "$spectrogram" ""
    measure "$spectrogram" "$work/tones.wav"
done
