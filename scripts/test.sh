#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, each
# build on every core and its tests side by side (ctest -j):
# - the optimised build (RelWithDebInfo), the model's tests there twice,
#   with long double and with the software type;
# - every target on the software 80-bit type (as on ARM64, with no x87);
# - the model's, the batch runner's and Python's suites in a Release (-O3)
#   build, since an optimiser may get wrong what -O2 gets right;
# - everything under AddressSanitizer and UndefinedBehaviorSanitizer (-O0),
#   and the model's tests (the step's threads) under ThreadSanitizer;
# - the readers of pictures and links fuzzed for a bounded time (libFuzzer);
# - the model built for ARM64 under qemu, its runs compared with x86-64's;
# - the model's tests compiled to WebAssembly under Node, and the page in
#   headless Chromium against quarnel-batch;
# - the guide, built with warnings as errors;
# - the Debian package of the first build: lintian, installed, used, purged.
# Each phase says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

phase() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}
# The builds only the tests use keep line tables (-g1), which backtraces and
# the sanitizers' reports need, not full debug information: a quarter less
# compiling, and the same code.
line_tables=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_DEBUG=-g1")
checks() {
  ctest --test-dir "$1" --output-on-failure -j"$jobs" "${@:2}"
}

native() {
  bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_TESTS=ON
  checks build
}
# Every target, the window included: what an ARM64 machine builds. Its model
# suite already ran as Soft.* above.
soft() {
  bash scripts/build.sh build-soft -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" -DQUARNEL_SOFT_EXTENDED=ON \
    -DQUARNEL_MODEL_SUITE=OFF
  checks build-soft
}
release() {
  cmake -G Ninja -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-release -j"$jobs" --target model_tests model_tests_soft batch_tests quarnel-sweep quarnel_python
  checks build-release --label-regex suite
}
sanitize() {
  bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug "${line_tables[@]}" -DQUARNEL_SANITIZE=ON
  checks build-sanitize
}
tsan() {
  bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" -DQUARNEL_TSAN=ON
  checks build-tsan
}
web() {
  bash scripts/web.sh --build-only
  cmake -S . -B build-web "-DQUARNEL_BATCH=$PWD/build/src/batch/quarnel-batch" >/dev/null
  NODE_PATH=${NODE_PATH:-/usr/share/nodejs} cmake --build build-web -j"$jobs"
  checks build-web
}
package() {
  local built
  built=$(bash scripts/package.sh build | tail -n 1)
  bash tests/package/check.sh "${built#The package: }"
}

start=$SECONDS
phase "installing what the tests need" bash scripts/install-deps.sh test
phase "the optimised build" native
phase "the software 80-bit type" soft
phase "the Release build" release
phase "the sanitizers" sanitize
phase "ThreadSanitizer" tsan
phase "the readers fuzzed" bash tests/fuzz/run.sh
phase "ARM64 under qemu" bash tests/arm64/check.sh
phase "the page" web
phase "the guide" bash scripts/docs.sh
phase "the Debian package" package
echo "== every test passed in $((SECONDS - start)) s"
