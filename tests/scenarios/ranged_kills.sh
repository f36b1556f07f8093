#!/usr/bin/env bash
# A returning player whose save wears a throw weapon (the first disc) or a shot
# weapon (the iron package), written through the game's own profile code,
# plays the first level with the built-in player: it wins, and the kill is the
# projectile's, made from beyond a melee weapon's reach; the spent projectile
# lies switched off where the victim stood.
source "$(dirname "$0")/lib.bash"
PROFILE="$(dirname "$SIGHTLINE")/sightline_profile"

# at LINE: the JSON object on line LINE of the output, as Python sees it.
at() { echo "$OUT" | sed -n "${1}p"; }
apart() {  # apart LINE_A LINE_B: the ground distance between two objects' positions
    python3 -c "
import json, sys
a, b = (json.loads(s)['position'] for s in sys.argv[1:3])
print(((a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2) ** 0.5)" "$(at "$1")" "$(at "$2")"
}
kind_of() { at "$1" | python3 -c "
import json, sys
d = json.load(sys.stdin)
print([c['fields']['weopenType'] for c in d['components'] if c['type'] == 'CharacterAnimation'][0])"; }

for weapon in "Disc1 Disc Disc1" "Iron_Helmet/Skin_Iron/IromMan_Weopen ironman IronmanShot"; do
    read -r item kind projectile <<< "$weapon"
    rm -rf "$DATA"/*
    set +e
    worn="$("$PROFILE" --data-dir "$DATA" --wear "$item" 2>"$DATA/stderr")"
    set -e
    OUT="$worn"
    check "the save wears $item" test "$worn" = "wearing $item"
    run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
get Player/Model
bot on
until win max 60
state
get Levels/Level2/Ennemie1
get $projectile
get Player
quit
"
    check "the level's player holds the $kind weapon" test "$(kind_of 5)" = "$kind"
    check "the built-in player wins the level with it" test "$(at 7)" = ok
    check "by the one kill" line_matches 8 '"NBkill":1[,}]'
    check "a $projectile was launched and is spent" line_matches 10 '^\{"activeInHierarchy":false'
    check "where the victim stood" python3 -c "import sys; sys.exit(not float('$(apart 9 10)') < 1.5)"
    check "from beyond a melee weapon's reach" python3 -c "import sys; sys.exit(not float('$(apart 9 11)') > 3)"
    check "exit status 0" test "$STATUS" -eq 0
done

# An item the catalogue does not hold is refused, and the save stays as it was.
before="$(md5sum < "$DATA/playerV.data")"
set +e
OUT="$("$PROFILE" --data-dir "$DATA" --wear Disc9 2>&1)"
STATUS=$?
set -e
check "an unknown item is refused by name" line_matches 1 "^sightline_profile: no item 'Disc9' in the catalogue$"
check "with status 2" test "$STATUS" -eq 2
check "and the save untouched" test "$(md5sum < "$DATA/playerV.data")" = "$before"
finish
