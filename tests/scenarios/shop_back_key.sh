#!/usr/bin/env bash
# Escape in the shops closes what is open, as its Close or Back button does,
# and never leaves the game: the skin menu over the level goes back to the
# start screen; in the skin scene the list of all items closes first, then the
# scene goes back to the level.
source "$(dirname "$0")/lib.bash"

ESC="key escape down
key escape up
frames 2"

run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 1
tap LevelManager.OpenSkinMenu
frames 2
tap SkinMenu/Canvas/Shop/BuyMode
frames 1
$ESC
get SkinMenu/Canvas/Shop/BuyPanel
get SkinMenu/Canvas/Shop/Tabs
$ESC
get SkinMenu
get GameControl/Canvas/StartScreen
tap MainMenu.LoadSkinScene
until scene 1 max 5
frames 1
tap Canvas/Shop/BuyMode
frames 1
$ESC
get Canvas/Shop/BuyPanel
get Canvas/Shop/Tabs
$ESC
until scene 2 max 5
quit
"
closed() { echo "$OUT" | sed -n "${1}p" | grep -q '^{"activeInHierarchy":false'; }
shown() { echo "$OUT" | sed -n "${1}p" | grep -q '^{"activeInHierarchy":true'; }
check "the skin menu's list of all items opens" test "$(echo "$OUT" | sed -n 7p)" = "ok"
check "escape closes the skin menu's list of all items" closed 12
check "its shop's tabs are back" shown 13
check "escape then closes the skin menu" closed 17
check "the start screen is back" shown 18
check "the skin scene loads" test "$(echo "$OUT" | sed -n 20p)" = "ok"
check "escape closes the skin scene's list of all items" closed 27
check "the skin scene's tabs are back" shown 28
check "escape then goes back to the level" test "$(echo "$OUT" | sed -n 32p)" = "ok"
check "exit status 0" test "$STATUS" -eq 0
finish
