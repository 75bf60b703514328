#!/usr/bin/env bash
# Starts the standalone app on the test display, waits for its window and saves a screenshot of it.
# Usage: standalone-starts.sh APP SCREENSHOT
set -euo pipefail
app=$1
screenshot=$2
: "${DISPLAY:?the standalone test needs an X display (tools/run-tests.sh starts Xvfb)}"

"$app" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^VOR38$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || { echo "the standalone exited before showing a window"; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "no VOR38 window appeared within 10 s"; exit 1; }

sleep 1
kill -0 $pid 2>/dev/null || { echo "the standalone died after showing its window"; exit 1; }
import -window "$window" "$screenshot"
echo "window $window shown by pid $pid; screenshot $screenshot"
