#!/usr/bin/env bash
# The shop through the automation interface on a fresh data folder: the start
# screen's skins button opens the skin scene on its weapons; a purchase the
# profile cannot afford changes neither the coins nor the save file; with the
# coins of a win with its x3 reward and the wheel's video spins, buying the cap
# takes its price and marks it owned in the save file, and putting it on shows
# it on the shop character and on the player back in the level scene; and a
# pickup in a level dresses the player.
source "$(dirname "$0")/lib.bash"

HEAD=Model/Rig/Body/Head
CAP=$HEAD/Hats/Cap
SHOP=Canvas/Shop
LIST=$SHOP/List/Viewport/Content

run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 1
tap MainMenu.LoadSkinScene
until scene 1 max 5
frames 1
get $LIST/Knife1
get $SHOP/Tabs/wapButton
quit
" --ads rewarded=ready,interstitial=ready,outcome=reward,duration=0
check "the skins button loads build index 1" test "$(echo "$OUT" | sed -n 6p)" = "ok"
check "the shop lists the weapons first" line_matches 8 '"path":"Canvas/Shop/List/Viewport/Content/Knife1"'
check "the weapons tab is the selected one" line_matches 9 '"sprite":"tab_on"'
check "exit status 0" test "$STATUS" -eq 0

before="$(md5sum < "$DATA/playerV.data")"
run_script "frames 1
until scene 2 max 5
seconds 1
tap MainMenu.LoadSkinScene
until scene 1 max 5
frames 1
tap $SHOP/Tabs/hatButton
tap $LIST/Cap/Buy
frames 30
state
quit
"
check "the unaffordable cap is refused quietly" test "$(echo "$OUT" | sed -n 8p)" = "ok"
check "the coins stay 0" line_matches 10 '"coins":0[,}]'
check "the save file is untouched" test "$(md5sum < "$DATA/playerV.data")" = "$before"

# The coins: the first level won with its x3 video (50 + 150), then the
# wheel's five daily video spins (200 to 1200 each).
spins=""
for _ in 1 2 3 4 5; do
    spins+="tap Spin.OnclickVideo
seconds 8
tap Spin.Ok
frames 2
"
done
rm -rf "$DATA"/*
run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
until active GameControl/Canvas/StartScreen/Play max 5
until active Player max 3
tap MainMenu.SatrtGame
${KILL_FIRST}seconds 5.5
tap GameControl.GetBonuse
frames 3
tap GameControl.LoadScene
until scene 3 max 5
until active GameControl/Canvas/StartScreen/Skins max 5
state
tap GameControl/Canvas/StartScreen/Wheel
frames 2
${spins}tap GameControl/Canvas/StartScreen/WheelScreen/Close
state
tap MainMenu.LoadSkinScene
until scene 1 max 5
frames 1
tap $SHOP/Tabs/hatButton
tap $LIST/Cap/Buy
state
tap $LIST/Cap/Use
get ShopCharacter/$CAP
tap manegerSkins.LoadPlayScene
until scene 3 max 5
until active Player max 3
get Player/$CAP
quit
" --ads rewarded=ready,interstitial=ready,outcome=reward,duration=0
n=$(echo "$OUT" | wc -l)
line() { echo "$OUT" | sed -n "$((n - $1))p"; }
coins_of() { grep -Eo '"coins":[0-9]+' <<< "$1" | cut -d: -f2; }
won="$(coins_of "$(line 37)")"
spun="$(coins_of "$(line 13)")"
bought="$(coins_of "$(line 7)")"
check "the rewarded win pays 200 coins" test "${won:-0}" -eq 200
check "five spins pay 1000 to 6000 more" test "$((${spun:-0} - 200))" -ge 1000 -a "$((${spun:-0} - 200))" -le 6000
check "buying the cap takes its price" test "${bought:-0}" -eq "$((${spun:-0} - 1000))"
check "the cap is owned in the saved state list" grep -Eq '"state":\[1,' <<< "$(line 7)"
check "the shop character wears it" grep -Eq '^\{"activeInHierarchy":true' <<< "$(line 5)"
check "the player wears it back in the level" grep -Eq '^\{"activeInHierarchy":true' <<< "$(line 1)"
check "exit status 0" test "$STATUS" -eq 0

# Level 3 has a crown lying on the way: walking into it puts it on the player
# and takes the pickup away, the level staying as it is.
rm -rf "$DATA"/*
run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
until active GameControl/Canvas/StartScreen/Play max 5
until active Player max 3
tap MainMenu.SatrtGame
${KILL_FIRST}seconds 5.5
tap GameControl.LoadScene
until scene 3 max 5
until active GameControl/Canvas/StartScreen/Play max 5
tap MainMenu.SatrtGame
get Player/$HEAD/Hats/Crown
stick 0.89 0.45
seconds 2.5
get Levels/Level3/Pickup
get Levels/Level3
get Player/$HEAD/Hats/Crown
quit
"
check "no crown before the pickup" line_matches 18 '^\{"activeInHierarchy":false'
check "the pickup is gone" line_matches 21 '^\{"activeInHierarchy":false'
check "the level stays" line_matches 22 '^\{"activeInHierarchy":true'
check "the player wears the crown" line_matches 23 '^\{"activeInHierarchy":true'
check "exit status 0 with the pickup" test "$STATUS" -eq 0

finish
