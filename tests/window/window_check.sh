#!/usr/bin/env bash
# Drives the real program in a virtual X display, as a person would: lets it
# run, stops it, types into a field, starts a new setup, and checks the
# screen after each action. Usage: window_check.sh PATH_TO_QUARNEL
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$program" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 50); do
  xdotool search --name '^Quarnel$' >/dev/null 2>&1 && break
  sleep 0.2
done
window=$(xdotool search --name '^Quarnel$' | head -1)
sleep 1.5

shot() { import -window root "$work/$1.png"; }
# The gray (0..255) of a screen pixel of the last shot named $1.
gray() { convert "$work/$1.png" -crop "1x1+$2+$3" -format '%[fx:int(255*r+0.5)]' info:; }
# How many white pixels the lattice area (client area of the panel) shows.
white_pixels() {
  convert "$work/$1.png" -crop 400x400+10+11 -fill black +opaque white -fill white -opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
fail() { echo "window check failed: $*"; exit 1; }

# The window's client area starts at the screen's corner; the panel's client
# area at (8 + 2, 9 + 2).
click 481 20  # "start / stop"
shot stopped1
sleep 0.5
shot stopped2
cmp -s <(convert "$work/stopped1.png" rgb:-) <(convert "$work/stopped2.png" rgb:-) || fail "the picture changed while stopped"
grown=$(white_pixels stopped1)
[ "$grown" -gt 64 ] || fail "the crystal did not grow ($grown white pixels)"

# A new multiplier recolours the melt at once: the picture changes.
click 687 82  # E_multi
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 5
sleep 0.4
shot recoloured
cmp -s <(convert "$work/stopped2.png" rgb:-) <(convert "$work/recoloured.png" rgb:-) && fail "typing a multiplier redrew nothing"

click 563 20  # "new Setup"
shot reset
[ "$(gray reset 210 211)" = 255 ] || fail "no white seed at the centre after new Setup"
[ "$(gray reset 209 211)" = 0 ] || fail "the melt beside the seed is not black"
[ "$(white_pixels reset)" = 16 ] || fail "more than the seed is white after new Setup"

echo "window check passed: $grown white pixels after the run, seed alone after new Setup"
