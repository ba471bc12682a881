#!/usr/bin/env bash
# Drives the real program in a virtual X display, as a person would: lets it
# run, stops it, types into a field, starts a new setup, minimises and
# restores it, and checks the screen after each action. Runs with or without
# a window manager (see with_display.sh).
# Usage: window_check.sh PATH_TO_QUARNEL [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail
program=$1
work=$(mktemp -d)
keep=${2:-}
# On any failure the program's own output is shown: an abort says why there.
finish() {
  local status=$?
  kill "$pid" 2>/dev/null || true
  if [ "$status" != 0 ] && [ -s "$work/log" ]; then
    echo "the program's output:"
    cat "$work/log"
  fi
  [ -z "$keep" ] || cp "$work"/*.png "$keep"/
  rm -rf "$work"
}
trap finish EXIT

managed=false
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && managed=true

fail() { echo "window check failed ($($managed && echo with || echo without) a window manager): $*"; exit 1; }
find_window() { xdotool search --onlyvisible --name '^Quarnel$' 2>/dev/null | head -1; }
# Starts the program and waits for its window; false when the program ends
# before its window shows.
start_program() {
  "$program" >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    [ -n "$(find_window)" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
}
# Now and then a display that has just let xprop in refuses the program's
# connection (Qt then ends at once): only that is tried again.
for attempt in 1 2 3; do
  start_program && break
  wait "$pid" 2>/dev/null || true
  grep -q 'could not connect to display' "$work/log" && [ "$attempt" != 3 ] || fail "the program ended before its window showed"
  echo "the program could not connect to the display (attempt $attempt); again"
  sleep 1
done
window=$(find_window)
sleep 1.5

# Shots of the client area, whose pixels are the window's own coordinates.
shot() { import -window "$window" "$work/$1.png"; }
# The gray (0..255) of a pixel of the shot named $1.
gray() { convert "$work/$1.png" -crop "1x1+$2+$(($3 + bar))" -format '%[fx:int(255*r+0.5)]' info:; }
# How many pixels of colour $2 the shot $1 shows within the rectangle $3.
count() {
  convert "$work/$1.png" -crop "$3" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The form's coordinates, below the menu bar ($bar pixels high).
click() { xdotool mousemove --window "$window" "$1" "$(($2 + bar))" click 1; sleep 0.4; }
type_into() {
  click "$1" "$2"
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" "$3"
  sleep 0.2
}
same() { cmp -s <(convert "$work/$1.png" rgb:-) <(convert "$work/$2.png" rgb:-); }

# The outer size is the layout's, frame included, once the frame is known,
# and the menu bar's height above the form.
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
bar=$((height + top + bottom - 512))
outer="$((width + left + right))x$((height + top + bottom))"
[ "$((width + left + right))" = 800 ] && [ "$bar" -gt 10 ] && [ "$bar" -lt 40 ] ||
  fail "the outer size is $outer, not 800x512 and a menu bar (client ${width}x$height, frame $extents)"
lattice=400x400+10+$((11 + bar))  # the panel's client area
chart=369x320+416+$((144 + bar))

click 481 20  # "start / stop"
shot stopped1
sleep 0.5
shot stopped2
same stopped1 stopped2 || fail "the picture changed while stopped"
grown=$(count stopped1 white $lattice)
[ "$grown" -gt 64 ] || fail "the crystal did not grow ($grown white pixels)"
# It starts at 20 steps per second, not at full speed: after about two
# seconds the chart's curve reaches no further than a few hundred steps
# (the horizontal scale runs from 0 to 500 over 299 pixels).
curve_end=$(convert "$work/stopped1.png" -crop $chart +repage -fill black +opaque red -trim -format '%[fx:page.x+w]' info:)
[ "$curve_end" -lt 250 ] || fail "the run did not start at a watchable pace (the curve reaches column $curve_end)"

# A new multiplier recolours the melt at once: the picture changes.
type_into 687 82 5  # E_multi
shot recoloured
same stopped2 recoloured && fail "typing a multiplier redrew nothing"

click 563 20  # "new Setup"
shot reset
[ "$(gray reset 210 211)" = 255 ] || fail "no white seed at the centre after new Setup"
[ "$(gray reset 209 211)" = 0 ] || fail "the melt beside the seed is not black"
[ "$(count reset white $lattice)" = 16 ] || fail "more than the seed is white after new Setup"

# The segment of the last step shows once the chart is drawn from its store,
# as when the window comes back. Slow steps on a short range give the last
# segment a few columns of its own.
type_into 391 434 100  # E_iterate
type_into 687 58 100   # E_death: the horizontal range
click 563 20           # "new Setup"
click 481 20           # start
for _ in $(seq 100); do  # until a few segments show
  shot plotting
  [ "$(count plotting red $chart)" -gt 12 ] && break
  sleep 0.2
done
click 481 20           # stop
# A slow step may still be under way: wait until the screen holds still.
for _ in $(seq 10); do
  shot plotted
  sleep 2
  shot still
  same plotted still && break
done
if $managed; then
  xdotool windowminimize --sync "$window"
  sleep 0.5
  xdotool windowactivate --sync "$window"
else
  xdotool windowunmap --sync "$window"
  sleep 0.5
  xdotool windowmap --sync "$window"
fi
sleep 0.5
shot restored
before=$(count plotted red $chart)
after=$(count restored red $chart)
[ "$before" -gt 0 ] || fail "no segment on the chart after the run"
[ "$after" -gt "$before" ] || fail "the restored chart shows no new segment ($before red pixels before, $after after)"
[ "$(count restored white $lattice)" = "$(count plotted white $lattice)" ] || fail "the lattice changed on restore"

# The keys and the context menu, as a person uses them. F5 starts, F10
# steps once while stopped, and a paced run comes at its rate.
type_into 391 434 5                # E_iterate: quick steps again
click 563 20                       # "new Setup", stopped
# Waits until the shot $2 differs from the shot $1 (a slow build steps slowly).
changes() {
  for _ in $(seq 50); do
    shot "$2"
    same "$1" "$2" || return 0
    sleep 0.2
  done
  return 1
}
shot step0
xdotool key --window "$window" F10
changes step0 step1 || fail "F10 did not step"
sleep 1
shot step1
shot step2
same step1 step2 || fail "more than one step after F10"
xdotool key --window "$window" ctrl+minus  # from 60 to 20 steps per second
xdotool key --window "$window" F5
changes step2 paced || fail "F5 did not start a run"
xdotool key --window "$window" F5
sleep 1
# A save through the context menu and Qt's file dialog.
xdotool mousemove --window "$window" 200 $((200 + bar)) click 3
sleep 0.5
shot menu
xdotool key Down Down Down Down Down Down Down Down Return  # Save picture…
sleep 1
xdotool type "$work/saved.png"
xdotool key Return
for _ in $(seq 20); do
  [ -s "$work/saved.png" ] && break
  sleep 0.2
done
[ -s "$work/saved.png" ] || fail "the picture was not saved through the dialog"
[ "$(identify -format '%wx%h' "$work/saved.png")" = 404x404 ] || fail "the saved picture is not 404x404"
shot after_save
cmp -s <(convert "$work/saved.png" -crop 400x400+0+0 rgb:-) <(convert "$work/after_save.png" -crop $lattice rgb:-) ||
  fail "the saved picture is not the one on the screen"

# A field being typed into holds the run back without a box, however long
# the pause; leaving it (Tab) opens one box, over the main window.
boxes() { xdotool search --onlyvisible --name '^quarnel$' 2>/dev/null | grep -vx "$window" || true; }
xdotool key --window "$window" F5  # running again
type_into 555 58 -                 # E_thresh, on the way to a negative number
sleep 3
[ -z "$(boxes)" ] || fail "a box opened while a field was being typed into"
xdotool key --window "$window" Tab
xdotool key --window "$window" F10  # a step, should the run be stopped
for _ in $(seq 30); do
  [ -n "$(boxes)" ] && break
  sleep 0.1
done
box=$(boxes | head -1)
[ -n "$box" ] || fail "no box when the field with a bad text was left"
[ "$(boxes | wc -l)" = 1 ] || fail "more than one box"
xdotool windowfocus "$box" 2>/dev/null || true
sleep 0.3
xdotool key Return  # OK, to the box, which has the focus
for _ in $(seq 30); do
  [ -z "$(boxes)" ] && break
  sleep 0.1
done
[ -z "$(boxes)" ] || fail "the box did not close"
# The box stopped the run: no tick spreads the heat without a step.
shot closed1
sleep 0.6
shot closed2
cmp -s <(convert "$work/closed1.png" -crop $lattice rgb:-) <(convert "$work/closed2.png" -crop $lattice rgb:-) ||
  fail "the picture changed after the box of a text that does not convert"
type_into 555 58 9e-2              # the default threshold, in any decimal symbol
xdotool key --window "$window" Tab

echo "window check passed ($($managed && echo with || echo without) a window manager):" \
  "$grown white pixels after the run, seed alone after new Setup, $before → $after red chart pixels on restore," \
  "F10, F5, a save through the context menu, no box while typing and a run stopped by its box"
