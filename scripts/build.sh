#!/usr/bin/env bash
# Configures and builds one build folder: build.sh FOLDER [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
cmake -G Ninja -S . -B "$folder" "$@" >/dev/null
cmake --build "$folder" -j"$(nproc)"
