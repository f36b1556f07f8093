#!/usr/bin/env bash
# The first level's enemy killed: its corpse lies where it fell for a second,
# then sinks out of sight under the floor before it goes at 2 s.
source "$(dirname "$0")/lib.bash"

run_script "${PLAY_FIRST}${KILL_FIRST}get Levels/Level2/Ennemie1
get Levels/Level2/Deaths/Corpse1
seconds 1
get Levels/Level2/Deaths/Corpse1
seconds 0.8
get Levels/Level2/Deaths/Corpse1
seconds 0.3
get Levels/Level2/Deaths/Corpse1
quit
"
# pose LINE: "active x y z" of the object on line LINE of the output.
pose() { echo "$OUT" | sed -n "${1}p" | python3 -c "
import json, sys
d = json.load(sys.stdin)
print(d['activeSelf'], *d['position'])"; }
read -r _ ex ey ez <<< "$(pose 12)"
read -r shown x0 y0 z0 <<< "$(pose 13)"
read -r lying x1 y1 z1 <<< "$(pose 15)"
read -r sunk _ y2 _ <<< "$(pose 17)"
read -r gone _ <<< "$(pose 19)"
check "the kill wins the level" test "$(echo "$OUT" | sed -n 11p)" = ok
check "a corpse comes in the victim's place" test "$shown $x0 $y0 $z0" = "True $ex $ey $ez"
check "and lies there a second later" test "$lying $x1 $y1 $z1" = "True $ex $ey $ez"
check "then it is under the floor, out of sight" python3 -c "import sys; sys.exit(not ('$sunk' == 'True' and $y2 < -1))"
check "and gone at 2 s" test "$gone" = False
check "exit status 0" test "$STATUS" -eq 0
finish
