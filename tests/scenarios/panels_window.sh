#!/usr/bin/env bash
# The level's end panels in the window: their backdrops are half clear, so the
# action buttons leave when the level is lost or won instead of showing through
# them. The first level is lost to its guard, retried and won; the kill
# button's corner shows the button in play and only the loss panel's backdrop
# over its stage once that panel has come in. (Under the win panel's darker
# backdrop the muted button and the floor are too alike to tell apart in a
# picture; the layout walk of screen_sizes_test.cpp checks that one.)
source "$(dirname "$0")/lib.bash"

CHECK="$(dirname "$SIGHTLINE")/screenshot_check"
if [ ! -x "$CHECK" ]; then
    echo "FAILED: $CHECK is missing (build the screenshot_check target)"
    exit 1
fi

script="${PLAY_FIRST}seconds 0.5
screenshot $DATA/play.png
${SEEN_BY_FIRST}seconds 1.5
screenshot $DATA/loss.png
get GameControl/Canvas/Hud/Actions/Kill
tap GameControl.RestartScene
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
${KILL_FIRST}seconds 1.5
get GameControl/Canvas/Hud/Actions/Kill
quit
"
run_window "$script"

check "every command succeeded" test "$STATUS" -eq 0
check "in play the corner shows the kill button" \
    "$CHECK" "$DATA/play.png" --size 540 960 --expect killbutton 0.80 0.85 0.96 0.93 826662 0.5
check "the button is gone after the loss" line_matches 16 '^\{"activeInHierarchy":false'
check "the loss panel's corner shows its backdrop over the stage alone" \
    "$CHECK" "$DATA/loss.png" --size 540 960 --expect backdrop 0.80 0.85 0.96 0.93 2e2c42 0.9
check "the button is gone after the win" line_matches 28 '^\{"activeInHierarchy":false'

finish
