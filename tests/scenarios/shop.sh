#!/usr/bin/env bash
# The shop through the automation interface on a fresh data folder: the start
# screen's skins button opens the skin scene on its weapons; a purchase the
# profile cannot afford changes neither the coins nor the save file; with the
# coins of five wins and their x3 rewards, buying the cap takes its price and
# marks it owned in the save file, and putting it on shows it on the shop
# character and on the player back in the level scene; and a pickup in a
# level dresses the player.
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

# Five wins, each with its x3 video: 4 x (50 + 150), and the bonus level's
# 56 counted in steps of 5 (60) + 150.
wins=""
for n in 1 2 3 3 8; do
    wins+="until active GameControl/Canvas/StartScreen/Play max 5
tap MainMenu.SatrtGame
"
    for _ in $(seq "$n"); do wins+="tap PlaceholderEnnemie.Down
"; done
    wins+="seconds 5.5
tap GameControl.GetBonuse
frames 3
tap GameControl.LoadScene
frames 3
"
done
rm -rf "$DATA"/*
run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
${wins}until scene 7 max 5
until active GameControl/Canvas/StartScreen/Skins max 5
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
until scene 7 max 5
until active Player max 3
get Player/$CAP
quit
" --ads rewarded=ready,interstitial=ready,outcome=reward,duration=0
n=$(echo "$OUT" | wc -l)
line() { echo "$OUT" | sed -n "$((n - $1))p"; }
check "five rewarded wins pay 1010 coins" grep -Eq '"coins":1010[,}]' <<< "$(line 13)"
check "buying the cap takes its price" grep -Eq '"coins":10[,}]' <<< "$(line 7)"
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
tap MainMenu.SatrtGame
tap PlaceholderEnnemie.Down
seconds 5.5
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
check "no crown before the pickup" line_matches 12 '^\{"activeInHierarchy":false'
check "the pickup is gone" line_matches 15 '^\{"activeInHierarchy":false'
check "the level stays" line_matches 16 '^\{"activeInHierarchy":true'
check "the player wears the crown" line_matches 17 '^\{"activeInHierarchy":true'
check "exit status 0 with the pickup" test "$STATUS" -eq 0

finish
