#!/usr/bin/env bash
# The level objects' test level, played through the automation interface: a
# locked door and the enemy carrying its card, killed by the player, a
# teleport, the spinner, and losses to a laser and to spikes with the loss
# panel moving while the game is frozen.
source "$(dirname "$0")/lib.bash"

# The test level is not in the build list: a build list that holds it alone.
ASSETS="$(mktemp -d)"
trap 'rm -rf "$DATA" "$ASSETS"' EXIT
for f in assets/*; do
    [ "$(basename "$f")" = project.json ] || ln -s "$PWD/$f" "$ASSETS/"
done
perl -0pe 's/"scenes"\s*:\s*\[[^\]]*\]/"scenes": ["scenes\/objects_test.json"]/s' \
    assets/project.json >"$ASSETS/project.json"

# Values out of the last output, read at once into V (one Python run a
# script): each query is "LINE PATH", PATH as Python subscripts of the JSON
# object on that line ("['player']['position'][2]"); "LINE Type PATH" reads
# the fields of a `get` object's component of that type.
read_fields() {
    mapfile -t V < <(python3 - "$@" 3<<<"$OUT" <<'PY'
import json, sys
lines = open(3).read().split("\n")
for query in sys.argv[1:]:
    line, rest = query.split(" ", 1)
    o = json.loads(lines[int(line) - 1])
    if not rest.startswith("["):
        kind, rest = rest.split(" ", 1)
        o = next(c for c in o["components"] if c["type"] == kind)
    print(eval("o" + rest))
PY
)
}
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) ^ 2 <= d ^ 2) }'; }
START='frames 1
seconds 1
tap MainMenu.SatrtGame
'

# North to the locked door; west along its wall into knife reach of the
# carrier, who stands facing away; back east and north through the door.
run_script "${START}stick 0 1
seconds 1.5
state
get GameControl/Canvas/Hud/CardRequired
seconds 1
state
stick -1 0
seconds 0.5
stick 0 0
seconds 1.5
state
stick 1 0
seconds 0.45
stick 0 1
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
read_fields "6 ['player']['position'][2]" "7 ['activeSelf']" "9 ['player']['position'][2]" "14 ['level']['NBkill']" "14 ['enemiesAlive']" \
    "21 ['player']['position'][2]" "22 ['activeSelf']" "23 DoorController ['fields']['HasAcard']" \
    "26 ['player']['active']" "31 ['player']['position'][0]" "31 ['player']['position'][2]" \
    "34 PlayerMovement ['enabled']" "34 ['position'][0]" "34 ['position'][2]" \
    "36 PlayerMovement ['enabled']" "36 ['position'][0]" "36 ['position'][2]" \
    "38 PlayerMovement ['enabled']" "38 PlayerMovement ['fields']['playerSpeed']"
check "the run succeeds" test "$STATUS" -eq 0
check "the locked door stops the player" near "${V[0]}" -4.6 0.1
check "and shows the card message" test "${V[1]}" = True
check "he stays stopped" near "${V[2]}" -4.6 0.1
check "the player kills the carrier, the guard stays up" test "${V[3]},${V[4]}" = "1,1"
check "the carrier's kill opens the door: he walks through to the pad" near "${V[5]}" 1.9 0.1
check "the message is gone" test "${V[6]}" = False
check "the door is unlocked" test "${V[7]}" = True
check "the teleport button hides the player" test "${V[8]}" = False
check "the confirmed pad's exit takes him" test "${V[9]},${V[10]}" = "5.0,7.400000095367432"
check "the spinner takes his control" test "${V[11]}" = False
check "and knocks him about" awk -v x="${V[15]}" -v y="${V[12]}" -v z="${V[16]}" -v w="${V[13]}" \
    'BEGIN { exit !((x - y) ^ 2 + (z - w) ^ 2 > 9) }'
check "for two seconds" test "${V[14]}" = False
check "then gives it back at speed 8" test "${V[17]},${V[18]}" = "True,8.0"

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
    read_fields "$effect ['activeSelf']" "6 ['timeScale']" "11 ['timeScale']" \
        "7 LooseController ['fields']['canRotate']" "12 LooseController ['fields']['canRotate']" \
        "8 ['position'][0]" "13 ['position'][0]" "9 Image ['fields']['sprite']" "14 Image ['fields']['sprite']"
    check "walking into the armed $name ends in a loss" test "$(echo "$OUT" | sed -n 5p)" = ok
    check "the $name shows its own death effect" test "${V[0]}" = True
    check "the $name loss freezes the game" test "${V[1]},${V[2]}" = "0.0,0.0"
    check "the $name loss panel's model starts tumbling" test "${V[3]},${V[4]}" = "False,True"
    check "the $name loss panel's backdrop drifts" awk -v a="${V[5]}" -v b="${V[6]}" 'BEGIN { exit !(b > a + 0.3) }'
    check "the $name loss panel's pictures change" test "${V[7]}" != "${V[8]}"
done

finish
