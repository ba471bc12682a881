#!/usr/bin/env bash
# Runs a command in a virtual X display of its own, with or without a window
# manager: with_display.sh [--wm] COMMAND [ARGS...]
# The X server picks a free display number itself (-displayfd), so that two
# runs started at once never share a display.
set -euo pipefail
wm=false
if [ "${1:-}" = --wm ]; then
  wm=true
  shift
fi

work=$(mktemp -d)
server=""
manager=""
cleanup() {
  [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
read -r number <"$work/display" || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"

if $wm; then
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  # The manager is ready once it has claimed the screen's selection.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

"$@"
