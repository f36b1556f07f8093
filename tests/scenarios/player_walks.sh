#!/usr/bin/env bash
# The player in a level: after the terms and PLAY, half a second of the stick
# held forward walks him about 4 units (8 units per second), a released stick
# leaves him where he is, and `get` shows his movement and targeting.
source "$(dirname "$0")/lib.bash"

run_script 'frames 2
tap levelManagment.AcceptTerms
until scene 2 max 10
until active Player max 5
tap MainMenu.SatrtGame
frames 2
state
stick 0 1
seconds 0.5
stick 0 0
state
seconds 1
state
get Player
quit
'
# z of the player's position in the `state` line N.
player_z() { echo "$OUT" | sed -n "${1}p" | grep -Eo '"player":\{"active":true,"position":\[[^]]*\]' |
             sed -E 's/.*,([-0-9.e]+)\]$/\1/'; }
walked() {  # walked FROM TO MIN MAX: the z gained between two state lines lies in [MIN, MAX]
    local a b
    a="$(player_z "$1")"; b="$(player_z "$2")"
    [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" -v lo="$3" -v hi="$4" \
        'BEGIN { d = b - a; exit !(d >= lo && d <= hi) }'
}
check "every command succeeds" test "$STATUS" -eq 0
check "the player is up when play starts" line_matches 7 '"player":\{"active":true'
check "half a second of stick walks about 4 units" walked 7 11 3.8 4.2
check "a released stick leaves him where he is" walked 11 13 0 0
check "get shows PlayerMovement with its fields" line_matches 14 \
    '"fields":\{[^}]*"playerSpeed":8\.0[^}]*"speedRotation"[^}]*\},"type":"PlayerMovement"'
check "get shows PlayerEvents with its fields" line_matches 14 \
    '"fields":\{[^}]*"AutoFocuse":true[^}]*"RangeWeopen":3\.0[^}]*"isStartKilling":false[^}]*\},"type":"PlayerEvents"'
check "the player carries the tag" line_matches 14 '"tag":"PLayer"'
finish
