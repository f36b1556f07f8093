#!/usr/bin/env bash
# The x3 bonus: a watched video pays 150 once and the button goes; a video
# closed early pays nothing and leaves the button, whose next watched video
# pays the bonus.
source "$(dirname "$0")/lib.bash"

win_script="frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
${KILL_FIRST}seconds 5.5
state
tap GameControl.GetBonuse
frames 3
state
"

run_script "${win_script}get GameControl/Canvas/WinPanel/GreatJob
frames 2
tap GameControl.GetBonuse
state
quit
" --ads rewarded=ready,interstitial=ready,outcome=reward,duration=0
check "the base 50 is paid first" line_matches 13 '"coins":50[,}]'
check "the x3 button is pressed" test "$(echo "$OUT" | sed -n 14p)" = "ok"
check "the video pays 150" line_matches 16 '"coins":200[,}]'
check "the praise shows" line_matches 17 '^\{"activeInHierarchy":true'
check "the x3 button is gone" line_matches 19 '^error: '
check "nothing more is paid" line_matches 20 '"coins":200[,}]'
check "exit status 1 for the refused tap only" test "$STATUS" -eq 1

rm -rf "$DATA"/*
run_script "${win_script}ads outcome=reward
tap GameControl.GetBonuse
frames 3
state
quit
" --ads rewarded=ready,interstitial=ready,outcome=close,duration=0
check "a closed x3 video pays nothing" line_matches 16 '"coins":50[,}]'
check "the x3 button stays for another video" test "$(echo "$OUT" | sed -n 18p)" = "ok"
check "the next watched video pays the bonus" line_matches 20 '"coins":200[,}]'
check "exit status 0 with a closed video" test "$STATUS" -eq 0

finish
