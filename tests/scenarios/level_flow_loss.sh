#!/usr/bin/env bash
# A level lost: the game freezes with the loss panel shown; retry reloads the
# scene and the profile's level stays.
source "$(dirname "$0")/lib.bash"

run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
until loss max 0.5
${SEEN_BY_FIRST}state
get GameControl/Canvas/LoosePanel
seconds 1
state
tap GameControl.RestartScene
frames 2
state
get GameControl/Canvas/LoosePanel
until loss max 0.5
quit
"
check "no loss before the enemy sees the player" test "$(echo "$OUT" | sed -n 6p)" = "error: timeout"
check "until loss holds once seen" test "$(echo "$OUT" | sed -n 12p)" = "ok"
check "the time scale is 0" line_matches 13 '"timeScale":0(\.0)?[,}]'
check "the loss panel shows" line_matches 14 '^\{"activeInHierarchy":true'
check "the game stays frozen" line_matches 16 '"timeScale":0(\.0)?[,}]'
check "a loss keeps the level" line_matches 16 '"coins":[0-9]+,"level":2,'
check "retry is pressed" test "$(echo "$OUT" | sed -n 17p)" = "ok"
check "retry reloads scene 2 at time scale 1" line_matches 19 '"scene":2,"timeScale":1(\.0)?[,}]'
check "the reloaded scene has no loss panel" line_matches 20 '^\{"activeInHierarchy":false'
check "the reloaded scene is not lost" test "$(echo "$OUT" | sed -n 21p)" = "error: timeout"

finish
