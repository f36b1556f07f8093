#!/usr/bin/env bash
# Refreshes docs/kill.png and docs/loss.png from the first level in a 540 x 960
# window (under Xvfb when there is no display, or SDL's offscreen driver
# without xvfb-run): the frame after a knife blow lands (the burst, the victim
# flashed white), and the moment after the guard's cone has caught the player
# (the cone and the ring under the guard pulsing red, the loss panel coming in
# over the field).
#
#   tools/refresh_kill_and_loss_shots.sh [OUTPUT_FOLDER]
#
# SIGHTLINE points at the program (default build/sightline).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/tools/window_command.bash"
OUT="${1:-$ROOT/docs}"
case "$OUT" in /*) ;; *) OUT="$PWD/$OUT" ;; esac
PROGRAM="${SIGHTLINE:-$ROOT/build/sightline}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run=("$PROGRAM" --script -)
window_command "${run[@]}"

START='frames 1
tap levelManagment.AcceptTerms
until scene 2 max 10
until active Player max 5
tap MainMenu.SatrtGame'

# North into knife reach beside the guard's cone; the first-kill message
# tapped away, the blow lands and its burst appears.
"${WINDOW[@]}" --data-dir "$WORK/kill" >"$WORK/kill.out" 2>"$WORK/kill.err" <<SCRIPT || {
$START
stick 0 1
seconds 1.4
stick 0 0
seconds 1
tap Levels/Level2/Tutorial/Message
until active KillBurst max 3
frames 2
screenshot $OUT/kill.png
quit
SCRIPT
    echo "refresh_kill_and_loss_shots: no kill:" >&2
    cat "$WORK/kill.out" "$WORK/kill.err" >&2
    exit 1
}

# East to the end of the guard's beat, where his cone finds the player.
"${WINDOW[@]}" --data-dir "$WORK/loss" >"$WORK/loss.out" 2>"$WORK/loss.err" <<SCRIPT || {
$START
stick 1 0
seconds 0.75
stick 0 1
seconds 1.75
stick 0 0
until loss max 8
seconds 0.65
screenshot $OUT/loss.png
quit
SCRIPT
    echo "refresh_kill_and_loss_shots: no loss:" >&2
    cat "$WORK/loss.out" "$WORK/loss.err" >&2
    exit 1
}
