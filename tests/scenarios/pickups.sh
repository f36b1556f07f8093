#!/usr/bin/env bash
# The Disc2 lying on level 10 is taken whichever way the player comes: east
# along the start row and then north onto it, past it and back, or straight
# on the diagonal; each time the pickup goes and the player holds a disc. (Its
# trigger once swung round with the turning item and missed the first two.)
source "$(dirname "$0")/lib.bash"
PROFILE="$(dirname "$SIGHTLINE")/sightline_profile"

# The player starts at (0, -7) and walks 8 units a second; the disc lies at (6, -6).
for route in "east-then-north:1 0 0.75|0 1 0.125" \
             "past-and-back:1 0 1|-1 0 0.25|0 1 0.125" \
             "diagonal:0.986 0.164 0.76"; do
    name="${route%%:*}"
    rm -rf "$DATA"/*
    "$PROFILE" --data-dir "$DATA" --level 10 >/dev/null
    walk=""
    IFS='|' read -ra legs <<< "${route#*:}"
    for leg in "${legs[@]}"; do
        read -r x y t <<< "$leg"
        walk+="stick $x $y
seconds $t
"
    done
    run_script "frames 1
tap levelManagment.AcceptTerms
until scene 10 max 5
until active GameControl/Canvas/StartScreen/Play max 5
tap MainMenu.SatrtGame
until active Player max 3
seconds 0.3
get Levels/Level10/Pickup
${walk}stick 0 0
frames 2
get Levels/Level10/Pickup
get Player/Model
get Player
quit
"
    n=$(echo "$OUT" | wc -l)
    line() { echo "$OUT" | sed -n "$((n - $1))p"; }
    check "$name: the disc lies there at the start" line_matches 8 '^\{"activeInHierarchy":true'
    check "$name: walked onto, it is taken" grep -Eq '^\{"activeInHierarchy":false' <<< "$(line 3)"
    check "$name: the player holds a disc" grep -q '"weopenType":"Disc"' <<< "$(line 2)"
    check "$name: standing where it lay" python3 -c "
import json, sys
p = json.loads(sys.argv[1])['position']
sys.exit(not ((p[0] - 6) ** 2 + (p[2] + 6) ** 2) ** 0.5 < 1.2)" "$(line 1)"
    check "$name: exit status 0" test "$STATUS" -eq 0
done
finish
