#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in an
# optimised build (the model's tests there twice, with long double and with
# the software type), once more with the whole program on the software type
# (as on ARM64, where there is no x87), once under AddressSanitizer and
# UndefinedBehaviorSanitizer, the model's tests (the step's threads) once
# more under ThreadSanitizer, the model built for ARM64 under qemu, its
# runs compared with the x86-64 ones, and the model's tests compiled to
# WebAssembly under Node, with the page in headless Chromium against
# quarnel-batch.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure

# Every target on the software 80-bit type, the window included: what an
# ARM64 machine builds. Its model suite already ran as Soft.* above.
bash scripts/build.sh build-soft -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_SOFT_EXTENDED=ON
ctest --test-dir build-soft --output-on-failure --label-exclude model-suite

bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_SANITIZE=ON
ctest --test-dir build-sanitize --output-on-failure

bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_TSAN=ON
ctest --test-dir build-tsan --output-on-failure

bash tests/arm64/check.sh

bash scripts/web.sh --build-only
cmake -S . -B build-web "-DQUARNEL_BATCH=$PWD/build/src/batch/quarnel-batch" >/dev/null
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} cmake --build build-web -j2
ctest --test-dir build-web --output-on-failure

# The Debian package of the build tested above: lintian, its desktop entry
# and AppStream data, then installed, used and purged (as root).
package=$(bash scripts/package.sh build | tail -n 1)
bash tests/package/check.sh "${package#The package: }"
