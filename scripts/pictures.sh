#!/usr/bin/env bash
# Makes every picture of the README and the guide, in docs/pictures/, from
# the programs as they are built, so that none shows an older program:
#   window  the window in a virtual X display under openbox (xdotool, import)
#   page    the page in headless Chromium (page_pictures.py)
#   batch   quarnel-batch's picture, chart and movie, quarnel-sweep's sheet and a plot
# Usage: pictures.sh [window|page|batch]...   (default: all three)
# Builds what is missing first: the programs in build/, the page in
# build-web/. Remake the pictures whenever what they show changes, and
# commit them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/docs/pictures
parts=("$@")
((${#parts[@]})) || parts=(window page batch)
for part in "${parts[@]}"; do
  case $part in
    window | page | batch) ;;
    *) echo "usage: pictures.sh [window|page|batch]..." >&2; exit 2 ;;
  esac
done

# The virtual display, openbox, xdotool, ImageMagick, Chromium and Selenium
# come with the tests' list.
bash scripts/install-deps.sh test
[ -f build/CMakeCache.txt ] || cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quarnel quarnel-batch quarnel-sweep >/dev/null
batch=$root/build/src/batch/quarnel-batch
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same texts and captions in every locale.
export LC_ALL=C.UTF-8

# The id of the shown window titled $1, once it shows (10 s at most).
shown_window() {
  local id
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "pictures.sh: the window \"$1\" did not show" >&2
  return 1
}

# The keyboard's focus on the window $1: activated, its status line clicked.
focus_window() {
  xdotool windowactivate --sync "$1"
  xdotool mousemove --window "$1" 100 $((470 + bar)) click 1
}

# Runs inside the display that with_display.sh starts.
shoot_window() {
  local window measures extents left right top bottom width height
  "$root/build/src/app/quarnel" >/dev/null 2>&1 &
  quarnel=$!
  trap 'kill "$quarnel" 2>/dev/null || true' EXIT
  window=$(shown_window Quarnel)
  # openbox takes the size the window asks for as its frame's, leaving the
  # client 2 x 25 pixels short of the form: the form's own size and the menu
  # bar's ($bar pixels above the form), as a window without a manager has it.
  sleep 1
  read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  bar=$((height + top + bottom - 512))
  xdotool windowsize --sync "$window" 800 $((512 + bar))
  sleep 1
  # The client area's place on the screen (inside openbox's frame), for
  # shots of the screen.
  local area
  area=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                                       /Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h "+" x "+" y}')
  focus_window "$window"
  # Stopped, a new setup from seed 7, then 45 single steps: the run of
  # quarnel-batch --seed 7 --steps 45, whatever the machine's speed.
  xdotool key F5
  sleep 0.3
  xdotool key ctrl+shift+n
  shown_window "New setup with seed" >/dev/null
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a 7 Return
  sleep 0.5
  xdotool key --delay 60 --repeat 45 F10
  sleep 0.8
  xdotool mousemove --window "$window" 790 300  # off the lattice: no cell on the status line
  sleep 0.5
  import -window "$window" "$out/window.png"
  # The shot must show that run: the lattice inside its frame is the
  # picture quarnel-batch writes, pixel for pixel.
  "$batch" --seed 7 --steps 45 --png "$work/seed7.png"
  convert "$out/window.png" -crop 400x400+10+$((11 + bar)) +repage "$work/shown.png"
  convert "$work/seed7.png" -crop 400x400+0+0 +repage "$work/written.png"
  [ "$(compare -metric AE "$work/shown.png" "$work/written.png" null: 2>&1)" = 0 ] ||
    { echo "pictures.sh: the window does not show the run of seed 7 at step 45" >&2; return 1; }

  # The menu bar with its Run menu open.
  xdotool mousemove --window "$window" 15 $((bar / 2)) click 1
  sleep 0.6
  xdotool key Right
  sleep 0.8
  import -window root -crop "$area" +repage "$out/window-menubar.png"
  xdotool key Escape Escape
  sleep 0.3

  # The menu, on a right click of the lattice, with its presets open.
  xdotool mousemove --window "$window" 40 $((40 + bar)) click 3
  sleep 0.6
  xdotool key --delay 100 Down Down Down Down Down Right
  sleep 0.8
  import -window root -crop "$area" +repage "$out/window-menu.png"
  xdotool key Escape Escape
  sleep 0.3

  # Measures…, its plot from step 45 on while the run goes at 20 steps a second.
  focus_window "$window"
  xdotool key F5 ctrl+m
  measures=$(shown_window Measures)
  sleep 3
  focus_window "$window"
  xdotool key F5
  sleep 0.8
  import -window "$measures" "$out/window-measures.png"
  xdotool windowclose "$measures" 2>/dev/null || xdotool key --window "$measures" Escape
  sleep 0.3

  # A field whose text does not convert, with the reason as its tooltip.
  focus_window "$window"
  xdotool mousemove --window "$window" 555 $((58 + bar)) click 1  # E_thresh
  xdotool key ctrl+a
  xdotool type '0,1'  # a comma where the decimal symbol is "."
  sleep 0.5
  xdotool mousemove --window "$window" 300 $((470 + bar)) sleep 0.3 mousemove --window "$window" 550 $((58 + bar)) \
    sleep 0.2 mousemove --window "$window" 556 $((59 + bar))
  sleep 2.5
  import -window root -crop "$area" +repage "$out/window-red-field.png"
}

for part in "${parts[@]}"; do
  case $part in
    window)
      export -f shoot_window shown_window focus_window
      export root out batch work
      tests/window/with_display.sh --wm bash -c "set -euo pipefail; shoot_window"
      ;;
    page)
      bash scripts/web.sh --build-only >/dev/null
      /usr/bin/python3 scripts/page_pictures.py "$root/build-web/page/index.html" "$out"
      ;;
    batch)
      "$batch" --seed 7 --steps 60 --png "$out/crystal.png"
      "$batch" --seed 7 --steps 300 --chart-png "$out/chart.png"
      "$batch" --seed 7 --steps 60 --every 2 --movie "$out/growth.gif" --fps 10
      # The experiment of the guide's page on quarnel-sweep.
      build/src/batch/quarnel-sweep "$work/dendrites" --vary threshold=0.05:0.30:6 --vary noise=0,0.2,0.4 \
        --repeat 3 --seed 1 --steps 300 >/dev/null
      cp "$work/dendrites/sheet.png" "$out/sheet.png"
      cp "$work/dendrites/plots/gyration_radius-vs-threshold.png" "$out/plot.png"
      # The worked study of that page: 100 runs on 201 x 201, each to the edge.
      build/src/batch/quarnel-sweep "$work/study" --vary threshold=0.05:0.09:5 --vary noise=0,0.1,0.2,0.3 \
        --repeat 5 --seed 1 --lattice 201x201 --steps 1000 --until touches-edge --measures-every 10 >/dev/null
      cp "$work/study/sheet.png" "$out/study-sheet.png"
      cp "$work/study/plots/fourfold_anisotropy-vs-threshold.png" "$out/study-anisotropy.png"
      cp "$work/study/plots/stop_step-vs-noise.png" "$out/study-stop-step.png"
      ;;
  esac
done
echo "The pictures: $out"
