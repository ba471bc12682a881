#!/usr/bin/env bash
# The same experiment two ways, to time side by side: 200 runs of 101 x 101
# cells and 300 steps, two at a time, by quarnel-sweep (with its pictures,
# stats and sheet) or by the guide's GNU parallel recipe (rows alone).
#   sweep_vs_parallel.sh sweep|parallel [FOLDER OF THE PROGRAMS]
# Each call starts afresh in a temporary folder, which it removes.
set -euo pipefail
bin=${2:-$PWD/build/src/batch}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
thresholds=(0.05 0.07 0.09 0.11 0.13 0.15 0.17 0.19 0.21 0.23)
noises=(0 0.2 0.3 0.4)
case ${1:-} in
  sweep)
    "$bin/quarnel-sweep" "$work/experiment" --vary "threshold=$(IFS=,; echo "${thresholds[*]}")" \
      --vary "noise=$(IFS=,; echo "${noises[*]}")" --repeat 5 --seed 1 --steps 300 --jobs 2
    ;;
  parallel)
    {
      "$bin/quarnel-batch" --steps 0 --lattice 1x1 --summary - | head -n 1
      parallel --keep-order -j 2 "$bin/quarnel-batch" --steps 300 --threads 1 \
        --threshold {1} --noise {2} --seed {3} --summary - --no-header \
        ::: "${thresholds[@]}" ::: "${noises[@]}" ::: 1 2 3 4 5
    } > "$work/sweep.csv"
    ;;
  *)
    echo "usage: sweep_vs_parallel.sh sweep|parallel [FOLDER OF THE PROGRAMS]" >&2
    exit 2
    ;;
esac
