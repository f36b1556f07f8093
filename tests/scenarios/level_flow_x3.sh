#!/usr/bin/env bash
# The x3 bonus: a watched video pays 150 once even when a second reward
# arrives; a video closed early pays nothing, and a reward asked for later by
# another screen (the advert test panel) pays it, the request never cleared.
source "$(dirname "$0")/lib.bash"

win_script='frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
tap PlaceholderEnnemie.Down
seconds 5.5
state
tap GameControl.GetBonuse
frames 3
state
'

run_script "${win_script}get GameControl/Canvas/WinPanel/GreatJob
tap TestAds.ShowVideo
frames 3
get AdsTest/Panel/Count
state
quit
" --ads rewarded=ready,interstitial=ready,outcome=reward,duration=0
check "the base 50 is paid first" line_matches 8 '"coins":50[,}]'
check "the x3 button is pressed" test "$(echo "$OUT" | sed -n 9p)" = "ok"
check "the video pays 150" line_matches 11 '"coins":200[,}]'
check "the praise shows" line_matches 12 '^\{"activeInHierarchy":true'
check "another screen's video is shown" test "$(echo "$OUT" | sed -n 13p)" = "ok"
check "both rewards reached the test panel" line_matches 15 '"text":"2"'
check "the second reward pays nothing more" line_matches 16 '"coins":200[,}]'
check "exit status 0" test "$STATUS" -eq 0

rm -rf "$DATA"/*
run_script "${win_script}ads outcome=reward
tap TestAds.ShowVideo
frames 3
state
get AdsTest/Panel/Count
quit
" --ads rewarded=ready,interstitial=ready,outcome=close,duration=0
check "a closed x3 video pays nothing" line_matches 11 '"coins":50[,}]'
check "a reward asked for by another screen pays the bonus" line_matches 15 '"coins":200[,}]'
check "the test panel counted that one reward" line_matches 16 '"text":"1"'
check "exit status 0 with a closed video" test "$STATUS" -eq 0

finish
