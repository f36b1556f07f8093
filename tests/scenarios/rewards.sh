#!/usr/bin/env bash
# Rewarded screens through the automation: free coins pay only a watched video,
# in steps, and survive a restart; the wheel's free spin pays on confirm and is
# offered again only once the wall clock has moved on 4 hours; a lost level
# skipped for a video moves the level on by exactly 1.
source "$(dirname "$0")/lib.bash"

to_level='frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
'
coins() { echo "$OUT" | sed -n "${1}p" | grep -Eo '"coins":[0-9]+' | cut -d: -f2; }

run_script "${to_level}tap FreeCoin.OnClick
seconds 4
state
quit
" --ads rewarded=ready,outcome=close,duration=0
check "free coins can be asked for" test "$(echo "$OUT" | sed -n 5p)" = "ok"
check "a closed video pays nothing" line_matches 7 '"coins":0[,}]'

rm -rf "$DATA"/*
run_script "${to_level}tap FreeCoin.OnClick
seconds 1
state
seconds 3
state
quit
" --ads rewarded=ready,outcome=reward,duration=0
paid="$(coins 9)"
check "nothing is paid before the count starts" line_matches 7 '"coins":0[,}]'
check "a watched video pays 50 to 260 coins" test "${paid:-0}" -ge 50 -a "${paid:-0}" -le 260
run_script 'frames 1
state
quit
'
check "the coins survive a restart" test "$(coins 2)" = "$paid"

rm -rf "$DATA"/*
run_script "${to_level}tap GameControl/Canvas/StartScreen/Wheel
frames 2
tap Spin.click
seconds 8
state
tap Spin.Ok
state
tap GameControl/Canvas/StartScreen/WheelScreen/Close
clock +3h59m
tap GameControl/Canvas/StartScreen/Wheel
frames 2
tap Spin.click
clock +1m
seconds 1.1
tap Spin.click
clock 4h
quit
" --ads rewarded=ready,duration=0 --clock 2026-03-01T23:30:00
check "the free spin turns" test "$(echo "$OUT" | sed -n 7p)" = "ok"
check "nothing is paid before confirming" line_matches 9 '"coins":0[,}]'
check "confirm pays a drawn prize" line_matches 11 '"coins":(200|300|400|500|600)[,}]'
check "spinDate is the culture's date and time" line_matches 11 '"spinDate":"3/1/2026 11:3[0-9]:[0-9]{2} PM"'
check "no free spin before 4 hours" line_matches 16 '^error: '
check "the free spin is back after 4 hours" test "$(echo "$OUT" | sed -n 19p)" = "ok"
check "a clock step needs its sign" line_matches 20 '^error: clock expects a forward step'
run_script 'frames 1
state
quit
'
check "spinDate is kept in the save file" line_matches 2 '"spinDate":"3/1/2026 11:3[0-9]:[0-9]{2} PM"'

rm -rf "$DATA"/*
run_script "${to_level}tap MainMenu.SatrtGame
${SEEN_BY_FIRST}seconds 1
tap LoosePanelController.OnclickSkipLevel
until scene 3 max 2
frames 2
state
quit
" --ads rewarded=ready,outcome=reward,duration=0
check "the skip video is asked for on the loss panel" test "$(echo "$OUT" | sed -n 13p)" = "ok"
check "the skip loads the next level scene" test "$(echo "$OUT" | sed -n 14p)" = "ok"
check "the skip moves the level on by exactly 1" line_matches 16 '"level":3,'
check "the next scene plays level 3" line_matches 16 '"LevelIndex":3,'

finish
