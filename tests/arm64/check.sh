#!/usr/bin/env bash
# The model on ARM64, where long double is not the x87 format and the model
# computes with the software type: builds the model, its tests and
# model_dump for aarch64 in build-arm64/, runs the tests under qemu, and
# compares model_dump's dumps there with quarnel-batch --dump from build/
# (x86-64, long double) for a table of runs. They must be the same bytes.
# Needs build/src/batch/quarnel-batch (scripts/build.sh build).
set -euo pipefail
cd "$(dirname "$0")/../.."

batch=build/src/batch/quarnel-batch
if [ ! -x "$batch" ]; then
  echo "check.sh: needs $batch; build build/ first" >&2
  exit 1
fi

toolchain=()
[ -f build-arm64/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
# Line tables only (-g1): the same code, a quarter less compiling.
bash scripts/build.sh build-arm64 "${toolchain[@]}" -DQUARNEL_MODEL_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
ctest --test-dir build-arm64 --output-on-failure -j"$(nproc)"

# Name, then the options both programs take. Small lattices and few steps
# where they suffice: qemu runs the software type some twenty times slower.
runs=(
  "defaults|--seed 7 --steps 300"
  "aging, random seeds|--seed 3 --steps 400 --aging --random-seed --death-age 60"
  "field display|--seed 5 --steps 200 --field --multiplier 5"
  "thin lattice 20x1|--seed 11 --steps 300 --lattice 20x1"
  "one column 1x40|--seed 12 --steps 150 --lattice 1x40"
  "decimal comma|--seed 13 --steps 200 --decimal-symbol , --threshold 0,1 --noise 0,25 --diffusion 0,9 --interface-size 0,015"
  "3 threads, 160x90|--seed 9 --steps 150 --lattice 160x90 --threads 3 --noise 0.3"
  # Runs that fail in a step, the dump being of the state it left: at
  # once, after the potentials have grown huge, and on an overflow.
  "diffusion 1e300|--seed 7 --steps 50 --diffusion 1e300"
  "diffusion 10, no contrast|--seed 7 --steps 100 --lattice 40x40 --diffusion 10 --multiplier 0"
  "anti-diffusion 21x21|--seed 4 --steps 500 --lattice 21x21 --diffusion -1"
  "multiplier 1e4930|--seed 7 --steps 5 --multiplier 1e4930"
)

emulator=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
printf '%-26s %-8s %-8s %s\n' run x86-64 arm64 dumps
for run in "${runs[@]}"; do
  name=${run%%|*}
  read -r -a args <<<"${run#*|}"
  x86=0 arm=0
  LC_ALL=C "$batch" "${args[@]}" --dump "$work/x86" 2>"$work/x86.err" || x86=$?
  "${emulator[@]}" build-arm64/tests/model/model_dump "${args[@]}" >"$work/arm" 2>"$work/arm.err" || arm=$?
  # A run fails or finishes on both, with the same message last (the
  # batch runner's after its name); the exit codes themselves are the batch
  # runner's own.
  x86message=$(tail -n 1 "$work/x86.err")
  if [ $((x86 == 0)) -eq $((arm == 0)) ] && [ "${x86message#quarnel-batch: }" = "$(tail -n 1 "$work/arm.err")" ] &&
     [ -s "$work/x86" ] && cmp -s "$work/x86" "$work/arm"; then
    verdict="identical ($(head -1 "$work/x86"))"
  else
    verdict="DIFFERENT"
    failed=1
    cat "$work/x86.err" "$work/arm.err" >&2
  fi
  printf '%-26s %-8s %-8s %s\n' "$name" "exit $x86" "exit $arm" "$verdict"
done
exit "$failed"
