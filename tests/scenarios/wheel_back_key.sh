#!/usr/bin/env bash
# Escape on the start screen's lucky wheel closes it as its Close button does,
# but never while a spin turns or its prize waits: the key is taken there, the
# wheel stays, and the prize is collected as usual.
source "$(dirname "$0")/lib.bash"

WHEEL=GameControl/Canvas/StartScreen/WheelScreen
ESC="key escape down
key escape up
frames 2"

run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 1
tap GameControl/Canvas/StartScreen/Wheel
frames 1
$ESC
get $WHEEL
get GameControl/Canvas/StartScreen
tap GameControl/Canvas/StartScreen/Wheel
frames 1
tap $WHEEL/FreeSpin
frames 2
$ESC
get $WHEEL
until active $WHEEL/AnimationMoney max 15
$ESC
get $WHEEL
tap $WHEEL/AnimationMoney/Collect
frames 2
state
quit
"
closed() { line_matches "$1" '^\{"activeInHierarchy":false'; }
shown() { line_matches "$1" '^\{"activeInHierarchy":true'; }
check "the wheel opens" line_matches 5 '^ok$'
check "escape closes the open wheel" closed 10
check "the start screen is back" shown 11
check "the free spin starts" line_matches 14 '^ok$'
check "escape leaves a turning wheel up" shown 19
check "the prize comes" line_matches 20 '^ok$'
check "escape leaves the wheel up while its prize waits" shown 24
check "the prize is collected" line_matches 25 '^ok$'
check "the prize is in the balance" line_matches 27 '"coins":[1-9][0-9]*,'
check "exit status 0" test "$STATUS" -eq 0
finish
