#!/usr/bin/env bash
# Shoots one level of each chapter, and a bonus level, in play at 540 x 960, as
# a player sees it: the level's start (terms accepted, the profile on that
# level), Play, then the built-in player playing for a few seconds with the
# follow camera framing him and the enemies near him. The pictures go to
# docs/chapters/ (or OUTPUT_DIR).
#
#   tools/chapter_shots.sh [OUTPUT_DIR] [LEVEL...]
#
# Without a display it runs in a window under Xvfb (or SDL's offscreen driver
# when xvfb-run is missing). SIGHTLINE points at the program (default
# build/sightline); the profile is written by build/sightline_profile.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/tools/window_command.bash"
OUT="${1:-$ROOT/docs/chapters}"
shift || true
LEVELS=("$@")
[ ${#LEVELS[@]} -gt 0 ] || LEVELS=(3 8 13 18 23 28 26)
PROGRAM="${SIGHTLINE:-$ROOT/build/sightline}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
case "$OUT" in /*) ;; *) OUT="$PWD/$OUT" ;; esac
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

for level in "${LEVELS[@]}"; do
    data="$WORK/data$level"
    # A first start accepts the terms; the profile is then moved to the level.
    level_data_folder "$PROGRAM" "$data" "$level"
    run=("$PROGRAM" --data-dir "$data" --script -)
    window_command "${run[@]}"
    shot="$OUT/level$level.png"
    "${WINDOW[@]}" >"$WORK/level.out" 2>"$WORK/level.err" <<SCRIPT || {
frames 1
until scene $level max 10
until active Player max 5
tap MainMenu.SatrtGame
bot on
seconds 2.4
screenshot $shot
quit
SCRIPT
        echo "chapter_shots: level $level failed:" >&2
        cat "$WORK/level.out" "$WORK/level.err" >&2
        exit 1
    }
    echo "wrote $shot"
done
