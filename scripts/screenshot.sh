#!/usr/bin/env bash
# Makes docs/window.png, the README's picture of the window: the real program
# in a virtual X display, a new setup run at 20 steps per second until the
# crystal is about half grown. Run after scripts/build.sh; remake it whenever
# the window changes. An optional folder gets two more shots: the context
# menu and a field marked red with its tooltip.
# Usage: scripts/screenshot.sh [FOLDER_FOR_MORE_SHOTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build/src/app/quarnel
[ -x "$program" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }
more=${1:-}
[ -z "$more" ] || more=$(cd "$more" && pwd)

# Runs inside the display that with_display.sh starts.
shoot() {
  "$program" >/dev/null 2>&1 &
  local pid=$! window=""
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name '^Quarnel$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  sleep 1
  xdotool mousemove --window "$window" 100 500 click 1  # the keyboard's focus
  xdotool key --window "$window" F5 ctrl+n              # stop, new setup
  xdotool key --window "$window" F5
  sleep 2.2                                              # about 45 steps
  xdotool key --window "$window" F5
  sleep 0.5
  import -window "$window" "$root/docs/window.png"
  [ -n "$more" ] || return 0
  xdotool mousemove --window "$window" 200 200 click 3
  sleep 0.5
  import -window root -crop 800x512+0+0 "$more/menu.png"
  xdotool key Escape
  xdotool mousemove --window "$window" 555 58 click 1    # E_thresh
  xdotool key ctrl+a minus
  sleep 0.5
  xdotool mousemove --window "$window" 300 470 sleep 0.3 mousemove --window "$window" 550 58 sleep 0.2 \
    mousemove --window "$window" 556 59
  sleep 2.5
  import -window root -crop 800x512+0+0 "$more/red_field.png"
  xdotool key --window "$window" F5                       # the step waits, then fails
  sleep 2
  import -window root -crop 800x512+0+0 "$more/failed_box.png"
}
export -f shoot
export program root more
"$root/tests/window/with_display.sh" bash -c shoot
