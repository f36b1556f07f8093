#!/usr/bin/env bash
# The first level's enemy killed with the knife: the blow's burst comes on the
# frame of the hit while the victim still stands, and the corpse takes its
# place 0.1 s later, with the burst still showing.
source "$(dirname "$0")/lib.bash"

run_script "${PLAY_FIRST}stick 0 1
seconds 1.4
stick 0 0
seconds 1
tap Levels/Level2/Tutorial/Message
until active KillBurst max 3
state
get Levels/Level2/Deaths/Corpse1
until active Levels/Level2/Deaths/Corpse1 max 1
state
get KillBurst
quit
"
field() { echo "$OUT" | sed -n "${1}p" | python3 -c "import json, sys; d = json.load(sys.stdin); print($2)"; }
check "the blow's burst comes" test "$(echo "$OUT" | sed -n 11p)" = ok
check "while the victim still stands" test "$(field 12 "d['enemiesAlive']")" = 1
check "and before its corpse" test "$(field 13 "d['activeSelf']")" = False
check "the corpse comes" test "$(echo "$OUT" | sed -n 14p)" = ok
check "in the victim's place" test "$(field 15 "d['enemiesAlive']")" = 0
check "0.1 s after the hit" python3 -c "import sys; sys.exit(not 6 <= $(field 15 "d['frame']") - $(field 12 "d['frame']") <= 8)"
check "with the burst still showing" test "$(field 16 "d['activeSelf']")" = True
check "exit status 0" test "$STATUS" -eq 0
finish
