#!/usr/bin/env bash
# `--record` writes a script's slides and keys as well as its taps and stick,
# and the recording plays back to the same state; `key` refuses unknown keys
# and other words than down and up.
source "$(dirname "$0")/lib.bash"

REC="$(dirname "$DATA")/record.$$"
trap 'rm -rf "$DATA" "$REC"' EXIT
run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
seconds 0.5
key escape down
key escape up
frames 5
tap GameControl/Canvas/PauseMenu/Card/SettingsButton
frames 2
slide GameControl/Canvas/Settings/Card/Speed 11
tap SettingCanvas.OkButon
tap PauseMenuOpener.Close
key w down
seconds 1
key w up
seconds 0.5
state
quit
" --seed 5 --record "$REC"
check "the script ran" test "$STATUS" -eq 0
recorded="$(echo "$OUT" | grep '^{' | tail -1)"
check "the slide is written" grep -qx 'slide GameControl/Canvas/Settings/Card/Speed 11' "$REC"
check "each key is written once, in order" \
    test "$(grep '^key ' "$REC" | tr '\n' ,)" = "key escape down,key escape up,key w down,key w up,"
rm -rf "$DATA"/*
run_script "$(cat "$REC")
state
quit
" --seed 5
check "the recording plays back" test "$STATUS" -eq 0
check "to the same state" test "$(echo "$OUT" | grep '^{' | tail -1)" = "$recorded"

run_script 'key nosuch down
key space sideways
key W down
key space down
quit
'
check "an unknown key is named" line_matches 1 "^error: unknown key 'nosuch'$"
check "down or up only" line_matches 2 '^error: usage: key NAME down\|up$'
check "names are lower case" line_matches 3 "^error: unknown key 'W'$"
check "a known key is ok" line_matches 4 '^ok$'
finish
