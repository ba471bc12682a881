#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window checks need,
# asking apt only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils xauth openbox fonts-dejavu-core
  pybind11-dev python3-dev python3-numpy python3-pytest
  parallel
  # pgrep, for the sweep's test of a run killed part-way; a one-node Slurm
  # cluster for its test of --slurm (started by the test, as root).
  procps slurm-wlm munge
  # The model built for ARM64 and its tests run under qemu (tests/arm64/check.sh).
  g++-aarch64-linux-gnu qemu-user-static
  # The window's layout font: a free Tahoma, which the programs load themselves.
  fonts-wine
  # The page: the model compiled to WebAssembly (src/web, scripts/web.sh),
  # and the page's test in a headless browser.
  emscripten node-acorn nodejs
  # The share panel's QR codes, bundled into the page; zbarimg reads them
  # back in its test.
  node-qrcode-generator zbar-tools
  chromium chromium-driver python3-selenium
  # The Debian package (scripts/package.sh), and its checks.
  dpkg-dev help2man lintian desktop-file-utils appstream bash-completion man-db
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
