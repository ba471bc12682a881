#!/usr/bin/env bash
# Installs the Debian packages one or more purposes need, asking apt only
# when something is missing:
#   install-deps.sh PURPOSE...
# run      build and start the window and quarnel-batch
# python   the Python module
# web      build the page
# docs     build the guide
# package  build the Debian package (and what goes in it)
# test     every test: all of the above and the tools the tests use
set -euo pipefail

declare -A lists
lists[run]="
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  # quarnel-sweep's figures as SVG.
  qt6-svg-dev
  fonts-dejavu-core
  # The window's layout font: a free Tahoma, which the programs load themselves.
  fonts-wine
"
lists[python]="pybind11-dev python3-dev python3-numpy"
lists[web]="
  cmake ninja-build python3 fonts-wine
  # The model compiled to WebAssembly (src/web, scripts/web.sh).
  emscripten node-acorn nodejs
  # The share panel's QR codes, bundled into the page.
  node-qrcode-generator
"
lists[docs]="python3-sphinx python3-myst-parser"
lists[package]="dpkg-dev help2man desktop-file-utils appstream bash-completion man-db"
lists[test]="
  libgtest-dev libgmock-dev libbenchmark-dev python3-pytest
  # giflib reads the movies back, a reader independent of our writer.
  libgif-dev
  xvfb xdotool imagemagick x11-utils xauth openbox
  parallel
  # pgrep, for the sweep's test of a run killed part-way; a one-node Slurm
  # cluster for its test of --slurm (started by the test, as root).
  procps slurm-wlm munge
  # The model built for ARM64 and its tests run under qemu (tests/arm64/check.sh).
  g++-aarch64-linux-gnu qemu-user-static
  # mypy checks the Python module's type stubs; nbclient runs a notebook
  # on a real Jupyter kernel to see what the module shows there.
  python3-mypy python3-nbclient python3-ipykernel
  # The page in a headless browser; zbarimg reads its QR codes back.
  chromium chromium-driver python3-selenium zbar-tools
  # The readers' fuzz targets: clang's libFuzzer and sanitizers (tests/fuzz).
  clang-14 libclang-rt-14-dev
  # The package's checks.
  lintian
"
# What each purpose takes besides its own list.
declare -A also=([package]="run python web docs" [test]="run python web docs package")

(($#)) || { echo "usage: install-deps.sh PURPOSE... (${!lists[*]})" >&2; exit 2; }
purposes=()
for purpose in "$@"; do purposes+=("$purpose" ${also[$purpose]:-}); done
packages=()
for purpose in "${purposes[@]}"; do
  [ -n "${lists[$purpose]+set}" ] || { echo "install-deps.sh: no purpose \"$purpose\" (${!lists[*]})" >&2; exit 2; }
  packages+=($(sed 's/#.*//' <<<"${lists[$purpose]}"))
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
