#!/usr/bin/env bash
# The win's coins through every way of leaving the win panel: Next at once,
# a quit at any moment after the win, the x3 video at once. Each pays once,
# and what was paid is in the save.
source "$(dirname "$0")/lib.bash"

to_win="frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
${KILL_FIRST}"
# The win panel opens 1 s after the win's first save.
panel='until active GameControl/Canvas/WinPanel max 3
'
saved() {  # saved COINS LEVEL DESCRIPTION: a new run on the data folder reads them back
    run_script 'frames 1
state
quit
'
    check "$3" line_matches 2 "\"coins\":$1,\"level\":$2,"
}

run_script "${to_win}${panel}tap GameControl/Canvas/WinPanel/Next
until scene 3 max 1
frames 1
state
quit
" --ads rewarded=ready,interstitial=none
check "Next is tapped as the panel opens" test "$(echo "$OUT" | sed -n 13p)" = "ok"
check "the next level comes" test "$(echo "$OUT" | sed -n 14p)" = "ok"
check "Next at once keeps the win's 50 coins" line_matches 16 '"coins":50,"level":3,'
saved 50 3 "Next at once saved the 50 coins"

# Quits from the first save on, before, during and after the count.
for quit_at in 0.5 1 2 4.6 4.8 5.5; do
    rm -rf "$DATA"/*
    run_script "${to_win}seconds ${quit_at}
quit
"
    check "a quit ${quit_at} s after the win runs" test "$STATUS" -eq 0
    saved 50 3 "a quit ${quit_at} s after the win keeps the next level and its 50 coins"
done

rm -rf "$DATA"/*
run_script "${to_win}${panel}tap GameControl.GetBonuse
frames 3
state
get GameControl/Canvas/WinPanel/WinCoins
until active GameControl/Canvas/BGspecialProgress max 5
seconds 1
state
get GameControl/Canvas/WinPanel/AllCoins
quit
" --ads rewarded=ready,interstitial=ready,outcome=reward,duration=0
check "x3 is tapped as the panel opens" test "$(echo "$OUT" | sed -n 13p)" = "ok"
check "x3 at once pays 200 in all" line_matches 15 '"coins":200[,}]'
check "the panel reads what was paid" line_matches 16 '"text":"of 200"'
check "the progress screen still comes" test "$(echo "$OUT" | sed -n 17p)" = "ok"
check "nothing more is paid after it" line_matches 19 '"coins":200[,}]'
check "the panel's total is the balance" line_matches 20 '"text":"200"'
check "exit status 0" test "$STATUS" -eq 0
saved 200 3 "the 200 coins are saved"

# The panel's first frame already shows the paid coins left to count over the
# total before the win: the two add up to the saved balance from the start.
rm -rf "$DATA"/*
run_script "${to_win}${panel}get GameControl/Canvas/WinPanel/CoinsWin
get GameControl/Canvas/WinPanel/AllCoins
quit
"
check "the first frame of the panel has the 50 left to count" line_matches 13 '"text":"50"'
check "and the total before the win" line_matches 14 '"text":"0"'
saved 50 3 "which add up to the saved 50"

finish
