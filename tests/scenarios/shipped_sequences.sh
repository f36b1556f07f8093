#!/usr/bin/env bash
# The player's authored sequences in the shipped levels, through the program:
# a loss on the first level shows the loss panel's model tumbling over the
# drifting backdrop and its picture loop, all while the game is frozen; on
# level 18 (reached by the built-in player) walking into the spinner plays the
# knocked-about timeline while the controls are gone for two seconds.
source "$(dirname "$0")/lib.bash"

# py EXPR: EXPR over the output's lines (L[n] is line n parsed as JSON, from 1).
py() {
    python3 -c '
import json, sys
L = [None] + [json.loads(l) if l.startswith("{") else l for l in sys.stdin.read().split("\n")]
def comp(n, kind):
    return next(c for c in L[n]["components"] if c["type"] == kind)
print(eval(sys.argv[1]))' "$1" <<<"$OUT"
}

STAGE=GameControl/Canvas/LoosePanel/Stage
run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
${SEEN_BY_FIRST}get $STAGE
get $STAGE/Model
get $STAGE/Backdrop/Strip0
get GameControl/Canvas/LoosePanel/Pictures
seconds 0.3
get GameControl/Canvas/LoosePanel/Pictures
seconds 0.5
state
get $STAGE
get $STAGE/Model
get $STAGE/Backdrop/Strip0
get GameControl/Canvas/LoosePanel/Pictures
quit
"
check "the run succeeds" test "$STATUS" -eq 0
check "the first enemy sees the player" test "$(echo "$OUT" | sed -n 11p)" = ok
check "the loss panel's stage shows" test "$(py 'L[12]["activeInHierarchy"]')" = True
check "the model waits at first" test "$(py 'comp(12, "LooseController")["fields"]["canRotate"]')" = False
check "the game is frozen" test "$(py 'L[19]["timeScale"]')" = 0.0
check "then the model tumbles" test "$(py 'comp(20, "LooseController")["fields"]["canRotate"]')" = True
check "toward the centre, turning" test "$(py 'abs(L[21]["position"][0] - 0) < abs(L[13]["position"][0]) - 0.5 and L[21]["rotation"] != L[13]["rotation"]')" = True
check "over the drifting backdrop" test "$(py 'L[22]["position"][0] > L[14]["position"][0] + 0.3')" = True
check "and the pictures loop" test "$(py 'len({comp(n, "Image")["fields"]["sprite"] for n in (15, 17, 23)})')" -ge 2

# Level 18: the built-in player wins levels 2 to 17 (seconds of headless play),
# then the stick walks north from the start into the spinner.
script="bot on
"
for next in $(seq 3 18); do
    script+="until win max 120
until scene $next max 20
frames 2
"
done
run_script "${script}bot off
seconds 2.5
tap MainMenu.SatrtGame
stick 0 1
until active Player/Stars max 8
get Player
seconds 0.15
get Player/Model
seconds 0.4
get Player/Model
get Player/Stars
seconds 1.6
get Player
get Player/Stars
get Player/Model
state
quit
" --dt 0.02
N=$((1 + 16 * 3))  # lines of "bot on" and the levels; "bot off" is the next
check "the run to level 18 succeeds" test "$STATUS" -eq 0
check "level 18 is played" test "$(py "L[$((N + 16))]['level']['LevelIndex']")" = 18
check "Play is pressed" test "$(py "L[$((N + 3))]")" = ok
check "walking north meets the spinner" test "$(py "L[$((N + 5))]")" = ok
check "which takes the controls" test "$(py "comp($((N + 6)), 'PlayerMovement')['enabled']")" = False
check "the player's timeline is the knocked-about one" \
    test "$(py "comp($((N + 6)), 'TimelinePlayer')['fields']['timeline']")" = brawling
check "it knocks him off his feet" test "$(py "L[$((N + 8))]['position'][1] > 0.3")" = True
check "and back" test "$(py "L[$((N + 10))]['position'] != L[$((N + 8))]['position']")" = True
check "stars circle his head" test "$(py "L[$((N + 11))]['activeSelf']")" = True
check "the controls come back after two seconds" \
    test "$(py "comp($((N + 13)), 'PlayerMovement')['enabled']")" = True
check "the stars go" test "$(py "L[$((N + 14))]['activeSelf']")" = False
check "and he stands on his feet" test "$(py "abs(L[$((N + 15))]['position'][1]) < 1e-3")" = True

finish
