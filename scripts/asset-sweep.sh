#!/usr/bin/env bash
# The asset sweep: deletes each file of the built pack in turn (from a copy of the pack,
# never the pack itself) and runs the real program headless through every screen, each
# reached through the game's own loading screen: the menu, the shop, the level map, the
# high scores, the help, and a level of each map. Every run must exit 0, and every run
# that opens the file when the pack is whole must print a warning that names it.
#
# Which files a screen opens is learnt first from runs on the whole pack under strace.
#
#   scripts/asset-sweep.sh [BUILD_DIR]      (default build; the program and its pack)
#   JOBS=N       runs in parallel (default: the number of cores, at most 6)
#   FRAMES=N     frames per run (default 900: the loading screen, then 13 s of the screen)
#   ONLY=GLOB    sweep only the pack files matching GLOB (e.g. 'map3/*')
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--one" ]; then
    # One deleted file, every screen: called by the sweep itself through xargs.
    rel="$2"
    work="$SWEEP_WORK"
    slot="$work/runs/$(printf '%s' "$rel" | tr '/' '_')"
    mkdir -p "$slot/pack"
    # A real copy (links followed), so that the deletion can never reach the pack itself.
    cp -RL "$SWEEP_PACK/." "$slot/pack/"
    if [ -L "$slot/pack/$rel" ] || [ "$slot/pack/$rel" -ef "$SWEEP_PACK/$rel" ]; then
        echo "FAIL $rel: the copy of the pack is not a copy"
        exit 0
    fi
    rm -f "$slot/pack/$rel"
    base="$(basename "$rel")"
    failed=0
    for screen in $SWEEP_SCREENS; do
        log="$slot/${screen/:/_}.log"
        rm -rf "$slot/save"
        rc=0
        timeout 120 "$SWEEP_PROGRAM" --headless --frames "$SWEEP_FRAMES" --data-dir "$slot/pack" \
            --save-dir "$slot/save" --start "$screen" --screenshot "$slot/shot.png" >"$log" 2>&1 || rc=$?
        if [ "$rc" -ne 0 ]; then
            echo "FAIL $rel: '--start $screen' exited $rc; the end of its output:"
            tail -n 15 "$log" | sed 's/^/    /'
            failed=1
            continue
        fi
        if grep -qxF "$rel" "$work/opened/${screen/:/_}" &&
            ! awk -v name="$base" 'index($0, "[engine]") && index($0, name) { found = 1 } END { exit !found }' "$log"; then
            echo "FAIL $rel: '--start $screen' opens it, but no warning names it when it is missing"
            failed=1
        fi
    done
    rm -rf "$slot"
    [ "$failed" -eq 0 ] && echo "ok $rel"
    exit 0
fi

BUILD_DIR="${1:-build}"
PROGRAM="$BUILD_DIR/brightfall"
PACK="$BUILD_DIR/assets"
if [ ! -x "$PROGRAM" ] || [ ! -d "$PACK" ]; then
    echo "asset-sweep: build first ($PROGRAM and $PACK are needed)" >&2
    exit 2
fi
PACK="$(cd "$PACK" && pwd -P)"
if ! command -v strace >/dev/null; then
    echo "asset-sweep: strace is needed (scripts/setup.sh installs it)" >&2
    exit 2
fi
cores="$(nproc)"
JOBS="${JOBS:-$((cores < 6 ? cores : 6))}"
FRAMES="${FRAMES:-900}"
SCREENS="menu shop map highscore help game:1 game:2 game:3 game:4 game:5 game:6 game:7"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/brightfall-sweep.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/opened" "$WORK/runs"
PROGRAM="$(cd "$(dirname "$PROGRAM")" && pwd)/$(basename "$PROGRAM")"
started=$SECONDS

# What each screen opens, from the whole pack (a copy, so that paths are plainly ours).
mkdir -p "$WORK/whole"
cp -RL "$PACK/." "$WORK/whole/"
for screen in $SCREENS; do
    name="${screen/:/_}"
    rm -rf "$WORK/whole-save"
    if ! strace -f -qq -e trace=open,openat -o "$WORK/$name.trace" "$PROGRAM" --headless --frames "$FRAMES" \
        --data-dir "$WORK/whole" --save-dir "$WORK/whole-save" --start "$screen" \
        --screenshot "$WORK/whole.png" >"$WORK/$name.whole.log" 2>&1; then
        echo "asset-sweep: '--start $screen' fails on the whole pack:" >&2
        tail -n 15 "$WORK/$name.whole.log" >&2
        exit 1
    fi
    grep -v ENOENT "$WORK/$name.trace" | grep -o "\"$WORK/whole/[^\"]*\"" | tr -d '"' |
        sed "s|^$WORK/whole/||" | sort -u >"$WORK/opened/$name" || true
done

(cd "$PACK" && find -L . -type f | sed 's|^\./||' | sort) >"$WORK/files"
if [ -n "${ONLY:-}" ]; then
    while read -r f; do
        # shellcheck disable=SC2053
        [[ "$f" == $ONLY ]] && echo "$f"
    done <"$WORK/files" >"$WORK/files.only"
    mv "$WORK/files.only" "$WORK/files"
fi
count="$(wc -l <"$WORK/files")"
opened="$(cat "$WORK"/opened/* | sort -u | grep -cxFf "$WORK/files" || true)"
echo "asset-sweep: $count files, $opened of them opened headless by some screen; $(wc -w <<<"$SCREENS") screens, $JOBS at a time"

export SWEEP_WORK="$WORK" SWEEP_PACK="$PACK" SWEEP_PROGRAM="$PROGRAM" SWEEP_FRAMES="$FRAMES" SWEEP_SCREENS="$SCREENS"
tr '\n' '\0' <"$WORK/files" | xargs -0 -n 1 -P "$JOBS" "$0" --one >"$WORK/results"

grep -v '^ok ' "$WORK/results" || true
failures="$(grep -c '^FAIL ' "$WORK/results" || true)"
grep -vxFf <(cat "$WORK"/opened/*) "$WORK/files" >"$WORK/never" || true
echo "asset-sweep: $count files swept in $((SECONDS - started)) s; $failures failures"
echo "asset-sweep: no screen opens these headless (sounds need a sound device): $(grep -cv '\.mp3$' "$WORK/never" || true) files," \
    "$(grep -c '\.mp3$' "$WORK/never" || true) sounds; not sounds: $(grep -v '\.mp3$' "$WORK/never" | tr '\n' ' ')"
[ "$failures" -eq 0 ]
