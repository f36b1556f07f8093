#!/usr/bin/env bash
# The built-in player: from a fresh data folder `bot on` and `until win` win
# the first level (50 coins, level + 1; x3 with a video pays 150 once); it
# plays the first five levels in a row with the coins and level the rules
# give; a restart reads back the same profile; and a recording of its run,
# played back with the same seed, ends in the same state. The levels are
# written by the generator with real enemies into a build list of its own.
source "$(dirname "$0")/lib.bash"

ASSETS="$(mktemp -d)"
trap 'rm -rf "$DATA" "$ASSETS"' EXIT
for f in assets/*; do
    [ "$(basename "$f")" = scenes ] || ln -s "$PWD/$f" "$ASSETS/"
done
mkdir "$ASSETS/scenes"
for f in assets/scenes/*; do
    [ "$(basename "$f")" = level.json ] || ln -s "$PWD/$f" "$ASSETS/scenes/"
done
(cd tools/scenegen && python3 level.py "$ASSETS/scenes/level.json") >/dev/null

# field LINE EXPR: a value of the JSON object on line LINE of the output.
field() { echo "$OUT" | sed -n "${1}p" | python3 -c "import json,sys; d=json.load(sys.stdin); print($2)"; }

ADS=rewarded=ready,interstitial=ready,outcome=reward,duration=0
run_script "bot on
until win max 60
state
bot off
seconds 5.5
state
tap GameControl.GetBonuse
frames 3
state
tap GameControl.GetBonuse
quit
" --assets "$ASSETS" --ads "$ADS" --dt 0.02
check "bot on is taken" test "$(echo "$OUT" | sed -n 1p)" = ok
check "the built-in player wins the first level" test "$(echo "$OUT" | sed -n 2p)" = ok
check "by killing its enemy" test "$(field 3 "d['level']['NBkill']")" = 1
check "the win pays 50 coins" test "$(field 6 "d['profile']['coins']")" = 50
check "and moves the level on by 1" test "$(field 6 "d['profile']['level']")" = 3
check "x3 with a video pays 150" test "$(field 9 "d['profile']['coins']")" = 200
check "only once" line_matches 10 '^error: '

# Five levels in a row, then a restart on the same folder. The profile says
# "win" until the next level's scene has started, hence the frames.
rm -rf "$DATA"/*
script="bot on
"
for next in 3 4 5 6 7; do
    script+="until win max 120
state
until scene $next max 20
frames 2
state
"
done
run_script "${script}quit
" --assets "$ASSETS" --ads "$ADS" --dt 0.02
coins=0
for i in 0 1 2 3 4; do
    won=$((3 + i * 5))
    after=$((won + 3))
    level=$((2 + i))
    bonus="$(field $won "d['level']['IsBonuceLevel']")"
    kills="$(field $won "d['level']['NBkill']")"
    total="$(field $won "d['level']['NbEnnemy']")"
    check "level $level is won with every enemy down" test "$kills" = "$total"
    got="$(field $after "d['profile']['coins']")"
    if [ "$bonus" = True ]; then
        # A bonus level pays 7 a kill, and the coins its corpses drop.
        check "bonus level $level pays at least 7 a kill" test "$got" -ge $((coins + 7 * kills))
    else
        check "level $level pays 50" test "$got" -eq $((coins + 50))
    fi
    coins="$got"
    check "level $level moves the level on to $((level + 1))" \
        test "$(field $after "d['profile']['level']")" = $((level + 1))
done
check "exit status 0" test "$STATUS" -eq 0
run_script "frames 2
state
quit
" --assets "$ASSETS"
check "a restart reads back the coins" test "$(field 2 "d['profile']['coins']")" = "$coins"
check "and the level" test "$(field 2 "d['profile']['level']")" = 7

# Headless with --bot and no script (./run without a display): the first
# level is played and its outcome printed.
rm -rf "$DATA"/*
set +e
OUT="$("$SIGHTLINE" --headless --bot --data-dir "$DATA" --assets "$ASSETS" --dt 0.02 2>"$DATA/stderr")"
STATUS=$?
set -e
check "--bot plays the first level and prints the outcome" \
    line_matches 1 '^won level 2 in [0-9.]+ s of game time; coins 50$'
check "exit status 0 for a win" test "$STATUS" -eq 0

# A recorded run of the built-in player, played back, ends in the same state.
rm -rf "$DATA"/*
run_script "bot on
until win max 60
seconds 2
state
quit
" --assets "$ASSETS" --seed 7 --record "$DATA/../recording.$$"
recorded="$(echo "$OUT" | sed -n 4p)"
rec="$(dirname "$DATA")/recording.$$"
check "the recording holds the stick and the taps" grep -q '^stick ' "$rec"
check "but not the built-in player" bash -c "! grep -q '^bot' '$rec'"
rm -rf "$DATA"/*
set +e
OUT="$( (cat "$rec"; printf 'state\nquit\n') | "$SIGHTLINE" --headless --data-dir "$DATA" --script - \
    --assets "$ASSETS" --seed 7 2>"$DATA/stderr")"
set -e
rm -f "$rec"
replayed="$(echo "$OUT" | grep '^{' | tail -1)"
check "the recorded run was won" bash -c "echo '$recorded' | grep -q '\"state\":\"win\"'"
check "the replay ends in the recorded state" test "$replayed" = "$recorded"
finish
