#!/usr/bin/env bash
# Runs `korvalo --demo` (tracking a lesson in progress, overlay shown, offscreen)
# for a while and prints its resident set size every few seconds, to see whether
# memory stays flat once the app has warmed up. Not part of the test command.
#
#   tools/demo-rss.sh [path/to/korvalo] [seconds=600] [interval=10]
set -euo pipefail

program=${1:-build/src/program/korvalo}
duration=${2:-600}
interval=${3:-10}

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"

env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    "$program" --demo >"$home/out.txt" 2>&1 &
pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

echo "time_s rss_kib"
start=$(date +%s)
while :; do
    now=$(( $(date +%s) - start ))
    kill -0 "$pid" 2>/dev/null || { echo "korvalo ended early:"; cat "$home/out.txt"; exit 1; }
    echo "$now $(rss)"
    (( now >= duration )) && break
    sleep "$interval"
done
echo "peak VmHWM: $(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") KiB"
echo "console:"
cat "$home/out.txt"
