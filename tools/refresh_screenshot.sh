#!/usr/bin/env bash
# Refreshes docs/screenshot.png with a level in play: the player, the guards
# and their cones on the floor, and the in-level interface.
#
#   tools/refresh_screenshot.sh [OUTPUT.png]
#
# A fresh profile first wins the first level (Level 2) headless: terms,
# play, the walk to the guard and the kill, the next level saved. Then the
# game runs in a 540 x 960 window (under Xvfb when there is no display, or
# SDL's offscreen driver without xvfb-run) on the level it saved, Level 3:
# play, three seconds for the camera to come down behind the player, a walk
# north to the wall, where the camera draws back to show both guards, the
# screenshot. SIGHTLINE points at the program (default build/sightline).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/tools/window_command.bash"
OUTPUT="${1:-$ROOT/docs/screenshot.png}"
case "$OUTPUT" in /*) ;; *) OUTPUT="$PWD/$OUTPUT" ;; esac
PROGRAM="${SIGHTLINE:-$ROOT/build/sightline}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The first level won: its guard paces the north; the player walks north
# into knife reach beside the cone and the kill wins the level.
"$PROGRAM" --headless --data-dir "$WORK/data" --script - >"$WORK/first.out" 2>"$WORK/first.err" <<'SCRIPT' || {
frames 1
tap levelManagment.AcceptTerms
until scene 2 max 10
until active Player max 5
tap MainMenu.SatrtGame
stick 0 1
seconds 1.4
stick 0 0
seconds 1
tap Levels/Level2/Tutorial/Message
until win max 3
seconds 6
tap GameControl.LoadScene
until scene 3 max 5
quit
SCRIPT
    echo "refresh_screenshot: the first level was not won:" >&2
    cat "$WORK/first.out" "$WORK/first.err" >&2
    exit 1
}

# Level 3 in play, windowed.
run=("$PROGRAM" --data-dir "$WORK/data" --script -)
window_command "${run[@]}"
"${WINDOW[@]}" >"$WORK/level.out" 2>"$WORK/level.err" <<SCRIPT || {
frames 1
until scene 3 max 10
until active Player max 5
tap MainMenu.SatrtGame
seconds 3
stick 0 1
seconds 1.5
stick 0 0
frames 20
screenshot $OUTPUT
quit
SCRIPT
    echo "refresh_screenshot: the level run failed:" >&2
    cat "$WORK/level.out" "$WORK/level.err" >&2
    exit 1
}
echo "wrote $OUTPUT from Level 3 in play"
