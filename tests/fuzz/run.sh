#!/usr/bin/env bash
# The fuzz targets of the readers of pictures and links (tests/fuzz), built
# with clang-14's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/, each run for a bounded time from its corpus here:
#   run.sh [SECONDS]    seconds a target (default 30)
# FUZZ_JOBS: processes a target runs in (default: the cores, at most 4).
# Any crash, leak, hang (10 s an input), running out of memory or sanitizer
# report fails, with the input kept in build-fuzz/artifacts/. What the
# targets find that is new stays in build-fuzz/corpus/, not in the
# repository's corpus.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 4 ? cores : 4))}

command -v clang++-14 >/dev/null || {
  echo "run.sh: clang++-14 is missing (bash scripts/install-deps.sh test installs it)" >&2
  exit 2
}
cmake -G Ninja -S . -B build-fuzz -DQUARNEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$cores"

status=0
for target in picture_run run_link; do
  found=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  # A failure of an earlier run is not this one's.
  rm -rf "$artifacts"
  mkdir -p "$found" "$artifacts"
  echo "== $target: $seconds s in $jobs processes"
  # Fork mode ends at the first crash, hang or lack of memory only when
  # told not to ignore them.
  if ! build-fuzz/tests/fuzz/${target}_fuzz "$found" "tests/fuzz/corpus/$target" \
    -dict="tests/fuzz/$target.dict" -max_total_time="$seconds" -fork="$jobs" \
    -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"build-fuzz/$target.log" 2>&1; then
    status=1
  fi
  grep -E "^#[0-9]+: cov:|INFO: fuzzed for|==ERROR|SUMMARY|broken:|Test unit written" "build-fuzz/$target.log" |
    tail -n 5 || true
  if [ -n "$(ls -A "$artifacts")" ]; then
    echo "run.sh: $target left $(ls "$artifacts" | tr '\n' ' ')(its log: build-fuzz/$target.log)" >&2
    status=1
  fi
done
exit $status
