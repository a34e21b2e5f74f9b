#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan into build-fuzz/
# and runs each for a while, in parallel. Fails when any target stops on an input (a
# crash, a sanitizer report, a broken check, a leak, a timeout or running out of memory);
# the input is kept in build-fuzz/findings/<target>/ and its log beside it.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   (default 30 s each, every target)
#   JOBS=N          targets run at once (default: the number of cores, at most 6)
#   BUILD_JOBS=N    compile jobs (default: the number of cores)
#
# Each target starts from its seed corpus (tests/fuzz/corpus/<target>/) and from what
# earlier runs on this machine found interesting (build-fuzz/corpus/<target>/). An input
# it stops on becomes a regression test: fix the fault, add the input to
# tests/fixtures/fuzz/<target>/ (the suite replays it) and a test that names the fault.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-30}"
shift || true
ALL=(tmx plist image embedded_image store text)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")
cores="$(nproc)"
JOBS="${JOBS:-$((cores < 6 ? cores : 6))}"
BUILD=build-fuzz

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DBRIGHTFALL_FUZZ=ON -DBRIGHTFALL_TESTS=OFF -DBRIGHTFALL_BENCH=OFF \
    ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$BUILD" --target fuzzers -j "${BUILD_JOBS:-$cores}"

# Scratch files of the targets (pictures and saves written per input) go to memory
# when it can, so that the store's synced writes do not wait on a disk.
scratch="$(mktemp -d "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/brightfall-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

run_one() {
    local target="$1" out="$BUILD/findings/$1"
    mkdir -p "$out" "$BUILD/corpus/$target"
    rm -f "$out"/crash-* "$out"/leak-* "$out"/oom-* "$out"/timeout-*
    local rc=0
    # A legitimate picture is at most 8192 x 8192 x 4 bytes (256 MB); an input that asks
    # for a gigabyte at once is a fault.
    TMPDIR="$scratch" "$BUILD/tests/fuzz/fuzz_$target" "$BUILD/corpus/$target" "tests/fuzz/corpus/$target" \
        -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -artifact_prefix="$out/" -print_final_stats=1 >"$out/log" 2>&1 || rc=$?
    local runs
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -n 1)"
    if [ "$rc" -eq 0 ]; then
        echo "fuzz: $target ok, ${runs:-?} runs in ${SECONDS_EACH} s"
    else
        echo "fuzz: $target STOPPED after ${runs:-?} runs (exit $rc); input and log in $out/"
        grep -m 3 -E 'ERROR|fuzz check failed|runtime error' "$out/log" | sed 's/^/    /' || true
        return 1
    fi
}
export -f run_one
export BUILD SECONDS_EACH scratch

started=$SECONDS
failed=0
printf '%s\n' "${TARGETS[@]}" | xargs -n 1 -P "$JOBS" bash -c 'run_one "$0"' || failed=1
echo "fuzz: ${#TARGETS[@]} targets in $((SECONDS - started)) s"
exit "$failed"
