#!/usr/bin/env bash
# A level won: the start screen, play, its enemy killed by the player, the 50 coins saved
# with the next level and counted in on the panel, the next level loaded; the next run
# starts on it.
source "$(dirname "$0")/lib.bash"

run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
get GameControl/Canvas/StartScreen/LevelText
get GameControl/Canvas/StartScreen/Coins/Value
state
tap MainMenu.SatrtGame
get GameControl/Canvas/Hud
${KILL_FIRST}state
until win max 1
seconds 0.6
state
seconds 4.02
get GameControl/Canvas/WinPanel/AllCoins
seconds 0.6
get GameControl/Canvas/WinPanel/AllCoins
get GameControl/Canvas/WinPanel/CoinsWin
get GameControl/Canvas/WinPanel/WinCoins
tap GameControl.LoadScene
until scene 3 max 1
frames 1
state
quit
"
check "the level scene is up" test "$(echo "$OUT" | sed -n 3p)" = "ok"
check "the start screen shows Level 2" line_matches 5 '"text":"Level 2"'
check "the start screen shows the coins" line_matches 6 '"text":"0"'
check "the level is reported before play" \
    line_matches 7 '"level":\{"IsBonuceLevel":false,"LevelIndex":2,"NBkill":0,"NbEnnemy":1\}'
check "one enemy is up" line_matches 7 '"enemiesAlive":1[,}]'
check "play is pressed" test "$(echo "$OUT" | sed -n 8p)" = "ok"
check "play shows the in-level interface" line_matches 9 '^\{"activeInHierarchy":true'
check "play raises the start" grep -q "^Game started$" "$DATA/stderr"
check "the kill counts" line_matches 16 '"NBkill":1[,}]'
check "no enemy is left" line_matches 16 '"enemiesAlive":0[,}]'
check "the profile's state is win at once" line_matches 16 '"state":"win"'
check "until win holds" test "$(echo "$OUT" | sed -n 17p)" = "ok"
check "the next level and the 50 coins are saved together" \
    line_matches 19 '"coins":50,"level":3,'
check "the panel counts the coins in steps of 5" \
    line_matches 21 '"text":"(5|10|15|20|25|30|35|40|45)"'
check "the panel's count ends on the balance" line_matches 23 '"text":"50"'
check "the coins to count show 0" line_matches 24 '"text":"0"'
check "the panel shows what the win paid" line_matches 25 '"text":"of 50"'
check "the next-level button loads build index 3" test "$(echo "$OUT" | sed -n 26p)" = "ok"
check "the next scene plays level 3" line_matches 29 '"LevelIndex":3,"NBkill":0,"NbEnnemy":2'
check "exit status 0" test "$STATUS" -eq 0

run_script 'until scene 3 max 4
state
quit
'
check "the next run starts on the saved level's scene" test "$(echo "$OUT" | sed -n 1p)" = "ok"
check "the saved coins are kept" line_matches 2 '"coins":50[,}]'

finish
