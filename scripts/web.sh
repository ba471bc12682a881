#!/usr/bin/env bash
# Builds the page into build-web/ and serves it on localhost:
#   web.sh [--port N] [--build-only]
# The page is one file, build-web/page/index.html, which also works opened
# from disk.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8026
build_only=0
while (($#)); do
  case $1 in
    --port) port=$2; shift 2 ;;
    --build-only) build_only=1; shift ;;
    *) echo "usage: web.sh [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh web
# Debian's emscripten finds its JavaScript modules (acorn) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -G Ninja -S . -B build-web -DQUARNEL_MODEL_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
fi
cmake --build build-web -j"$(nproc)" --target quarnel_page
echo "The page: $PWD/build-web/page/index.html"
((build_only)) && exit 0
echo "Serving it at http://localhost:$port/ (Ctrl+C ends)"
exec python3 scripts/serve_page.py build-web/page "$port"
