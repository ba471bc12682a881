#!/usr/bin/env bash
# What --measures-every 10 costs a sweep: the runs of sweep_vs_parallel.sh
# (200 runs of 101 x 101 cells and 300 steps, two at a time), with or
# without every run's measures every 10 steps into series.csv.
#   sweep_series.sh with|without [FOLDER OF THE PROGRAMS]
# Each call starts afresh in a temporary folder, which it removes.
set -euo pipefail
bin=${2:-$PWD/build/src/batch}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case ${1:-} in
  with) series=(--measures-every 10) ;;
  without) series=() ;;
  *)
    echo "usage: sweep_series.sh with|without [FOLDER OF THE PROGRAMS]" >&2
    exit 2
    ;;
esac
"$bin/quarnel-sweep" "$work/experiment" --vary threshold=0.05:0.23:10 --vary noise=0,0.2,0.3,0.4 --repeat 5 \
  --seed 1 --steps 300 --jobs 2 "${series[@]}"
