#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Brightfall and builds it into build/.
# Installs every package the build and the tests need (idempotent, non-interactive),
# then configures and builds. It does not start the game.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev zlib1g-dev libcurl4-openssl-dev libsqlite3-dev libstb-dev libspng-dev
  fonts-dejavu-core fonts-vlgothic fonts-roboto-unhinted
  xvfb xauth lame
  locales
  xdg-utils
  xfonts-base
  default-jdk-headless
  # The fuzz targets (clang with libFuzzer) and the asset sweep (strace).
  clang libclang-rt-dev strace
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA_ARGS:-}
cmake --build "$BUILD_DIR" -j "$(nproc)"
