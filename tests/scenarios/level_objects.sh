#!/usr/bin/env bash
# The level objects' test level, played through the automation interface: a
# locked door and its carrier, a teleport, the spinner, and losses to a laser
# and to spikes with the loss panel moving while the game is frozen.
source "$(dirname "$0")/lib.bash"

# The test level is not in the build list: a build list that holds it alone.
ASSETS="$(mktemp -d)"
trap 'rm -rf "$DATA" "$ASSETS"' EXIT
for f in assets/*; do
    [ "$(basename "$f")" = project.json ] || ln -s "$PWD/$f" "$ASSETS/"
done
perl -0pe 's/"scenes"\s*:\s*\[[^\]]*\]/"scenes": ["scenes\/objects_test.json"]/s' \
    assets/project.json >"$ASSETS/project.json"

# field LINE PATH: a value out of the JSON object on line LINE of the last
# output, PATH as Python subscripts ("['player']['position'][2]"); for a
# component, "component TYPE" picks it from a `get` object.
field() {
    echo "$OUT" | sed -n "${1}p" | python3 -c "
import json, sys
o = json.load(sys.stdin)
def component(t): return next(c for c in o['components'] if c['type'] == t)
print(eval('o' + sys.argv[1]) if not sys.argv[1].startswith('component') else
      eval('component(\"' + sys.argv[1].split()[1] + '\")' + sys.argv[1].split(' ', 2)[2]))" "$2"
}
near() { python3 -c "import sys; sys.exit(abs(float('$1') - float('$2')) > float('$3'))"; }
START='frames 1
seconds 1
tap MainMenu.SatrtGame
'

run_script "${START}stick 0 1
seconds 1.5
state
get GameControl/Canvas/Hud/CardRequired
seconds 1
state
tap Levels/Objects/StandIn/Strip/Carrier
seconds 2
stick 0 0
frames 2
state
get GameControl/Canvas/Hud/CardRequired
get Levels/Objects/DoorRed
tap MovementController.EnterToTeleport
frames 2
state
tap TeleportSystem.NextTeleport
frames 2
tap TeleportSystem.PlayerLeft
frames 2
state
stick 0 -1
until active Player/Stars max 4
get Player
seconds 1.8
get Player
seconds 0.3
get Player
quit
" --assets "$ASSETS"
check "the run succeeds" test "$STATUS" -eq 0
check "the locked door stops the player" near "$(field 6 "['player']['position'][2]")" -4.6 0.1
check "and shows the card message" test "$(field 7 "['activeSelf']")" = True
check "he stays stopped" near "$(field 9 "['player']['position'][2]")" -4.6 0.1
check "the carrier's kill opens the door: he walks through to the pad" \
    near "$(field 14 "['player']['position'][2]")" 1.9 0.1
check "the message is gone" test "$(field 15 "['activeSelf']")" = False
check "the door is unlocked" test "$(field 16 "component DoorController ['fields']['HasAcard']")" = True
check "the teleport button hides the player" test "$(field 19 "['player']['active']")" = False
check "the confirmed pad's exit takes him" \
    test "$(field 24 "['player']['position'][0]"),$(field 24 "['player']['position'][2]")" = "5.0,7.400000095367432"
check "the spinner takes his control" test "$(field 27 "component PlayerMovement ['enabled']")" = False
check "and knocks him about" python3 -c "
import sys, math
a = [$(field 27 "['position'][0]"), $(field 27 "['position'][2]")]
b = [$(field 29 "['position'][0]"), $(field 29 "['position'][2]")]
sys.exit(math.dist(a, b) < 3)"
check "for two seconds" test "$(field 29 "component PlayerMovement ['enabled']")" = False
check "then gives it back at speed 8" \
    test "$(field 31 "component PlayerMovement ['enabled']"),$(field 31 "component PlayerMovement ['fields']['playerSpeed']")" = "True,8.0"

LOSS='until loss max 3
state
get GameControl/Canvas/LoosePanel/Stage
get GameControl/Canvas/LoosePanel/Stage/Backdrop/Strip0
get GameControl/Canvas/LoosePanel/Pictures
seconds 1
state
get GameControl/Canvas/LoosePanel/Stage
get GameControl/Canvas/LoosePanel/Stage/Backdrop/Strip0
get GameControl/Canvas/LoosePanel/Pictures
get Player/LaserBurn
get Player/Blood
quit
'
# name:stick x:the line of the player's effect for that death
for hazard in "laser:-1:15" "spikes:1:16"; do
    IFS=: read -r name x effect <<<"$hazard"
    run_script "${START}stick $x 0
${LOSS}" --assets "$ASSETS"
    check "the $name shows its own death effect" test "$(field "$effect" "['activeSelf']")" = True
    check "walking into the armed $name ends in a loss" test "$(echo "$OUT" | sed -n 5p)" = ok
    check "the $name loss freezes the game" test "$(field 6 "['timeScale']"),$(field 11 "['timeScale']")" = "0.0,0.0"
    check "the $name loss panel's model starts tumbling" \
        test "$(field 7 "component LooseController ['fields']['canRotate']"),$(field 12 "component LooseController ['fields']['canRotate']")" = "False,True"
    check "the $name loss panel's backdrop drifts" \
        python3 -c "import sys; sys.exit(not float('$(field 13 "['position'][0]")') > float('$(field 8 "['position'][0]")') + 0.3)"
    check "the $name loss panel's pictures change" \
        test "$(field 9 "component Image ['fields']['sprite']")" != "$(field 14 "component Image ['fields']['sprite']")"
done

finish
