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
servers=()
manager=""
# Each process is waited for: a server still going away may hold on to its
# display's sockets while the next run's server takes the same number.
stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  [ -z "$manager" ] || stop "$manager"
  for server in "${servers[@]}"; do stop "$server"; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a server and sets DISPLAY once a client has got in. The number a
# server picks may still answer for another server (one going away, or one
# of another run sharing the machine's abstract sockets); such a server is
# kept until the end, so that the next one picks the number after it.
start_server() {
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  servers+=("$!")
  read -r number <"$work/display" || return 1
  export DISPLAY=":$number"
  for _ in $(seq 50); do
    xprop -root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
for attempt in 1 2 3; do
  start_server && break
  echo "the virtual display ${DISPLAY:-} could not be reached (attempt $attempt); its server said:"
  cat "$work/xvfb.log"
  [ "$attempt" != 3 ] || exit 1
done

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
