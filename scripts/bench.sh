#!/usr/bin/env bash
# Builds the benchmarks into build/ (or BUILD_DIR) and runs each in turn. bench_frames
# plays the game's path with each renderer and prints one "frames <renderer> <figure> <x>"
# line per figure on stdout; it starts an Xvfb of its own for the window when there is no
# DISPLAY. The others are Google Benchmark programs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
for b in "$BUILD_DIR"/bench/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
