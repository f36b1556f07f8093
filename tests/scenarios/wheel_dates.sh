#!/usr/bin/env bash
# The wheel's saved dates against a clock put back and a culture changed: a
# free spin later than now waits one period from when it is first seen, and
# reopening never restarts it; a date is read back under every culture the game
# writes, so switching cultures frees no spin; never spun is always free; video
# spins whose period starts later than now count it from now.
source "$(dirname "$0")/lib.bash"

to_start='frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
'
WHEEL=GameControl/Canvas/StartScreen/WheelScreen
open_wheel="tap GameControl/Canvas/StartScreen/Wheel
frames 2
"
# A free spin confirmed: eight lines.
free_spin="${open_wheel}tap Spin.click
seconds 8
tap Spin.Ok
tap ${WHEEL}/Close
frames 1
"
# reopen CLOCK [CULTURE]: a later run opens the wheel and tries the free spin;
# line 5 of its output is the try, line 6 the countdown display, line 7 the state.
later='until scene 2 max 5
seconds 0.5
'
reopen() {
    local clock="$1" culture="${2:-en-US}"
    run_script "${later}${open_wheel}tap Spin.click
get ${WHEEL}/Time
state
quit
" --ads rewarded=ready,duration=0 --clock "$clock" --culture "$culture"
}
spin_date() { echo "$OUT" | sed -n 7p | grep -Eo '"spinDate":"[^"]*"'; }

# The clock put back: a spin made in 2030, the game later run in 2027.
run_script "${to_start}${free_spin}quit
" --ads rewarded=ready,duration=0 --clock 2030-01-05T10:00
check "a free spin in 2030" test "$STATUS" -eq 0
reopen 2027-01-05T10:00
check "the spin in the future locks the free spin" line_matches 5 '^error: '
first="$(spin_date)"
check "counted from now, saved" line_matches 7 '"spinDate":"1/5/2027 10:00:[0-9]{2} AM"'
reopen 2027-01-05T12:30
check "reopened 2.5 h later it is still locked" line_matches 5 '^error: '
check "and the countdown was not restarted" test "$(spin_date)" = "$first"
reopen 2027-01-05T14:01
check "reopened 4 h after it was first seen the free spin is back" test "$(echo "$OUT" | sed -n 5p)" = "ok"
check "with no countdown left on screen" line_matches 6 '^\{"activeInHierarchy":false'

# Switching the culture: written under one, read under another.
for pair in "en-US de-DE" "de-DE en-US" "en-GB en-US" "en-US en-GB" "ja-JP fr-FR"; do
    set -- $pair
    rm -rf "$DATA"/*
    run_script "${to_start}${free_spin}quit
" --ads rewarded=ready,duration=0 --clock 2027-01-03T10:00 --culture "$1"
    check "a free spin under $1" test "$STATUS" -eq 0
    reopen 2027-01-03T11:00 "$2"
    check "read under $2 an hour later it is locked" line_matches 5 '^error: '
    check "with its countdown shown" line_matches 6 '^\{"activeInHierarchy":true'
    reopen 2027-01-03T13:00 "$1"
    check "back under $1 it is still locked" line_matches 5 '^error: '
    reopen 2027-01-03T14:01 "$2"
    check "under $2 the free spin is back after 4 hours" test "$(echo "$OUT" | sed -n 5p)" = "ok"
    check "with no countdown left on screen" line_matches 6 '^\{"activeInHierarchy":false'
done

# Never spun: a clock before the countdown's own starting date.
for clock in 1990-01-01T12:00 1999-12-31T23:00 1900-01-01T00:00; do
    rm -rf "$DATA"/*
    run_script "${to_start}${open_wheel}tap Spin.click
quit
" --ads rewarded=ready,duration=0 --clock "$clock"
    check "never spun, the free spin is there at $clock" test "$(echo "$OUT" | sed -n 7p)" = "ok"
done

# Video spins: all five used in 2030, the game later run in 2027.
rm -rf "$DATA"/*
run_script "${to_start}${open_wheel}tap Spin.OnclickVideo
frames 2
tap Spin.OnclickVideo
frames 2
tap Spin.OnclickVideo
frames 2
tap Spin.OnclickVideo
frames 2
tap Spin.OnclickVideo
frames 2
state
quit
" --ads rewarded=ready,outcome=close,duration=0 --clock 2030-01-05T10:00
check "five video spins used in 2030" line_matches 17 '"AdsSpinVideo":0[,}]'
videos() {
    run_script "${later}${open_wheel}state
quit
" --ads rewarded=ready,duration=0 --clock "$1"
    check "$2" line_matches 5 "\"AdsSpinVideo\":$3[,}]"
}
videos 2027-01-05T10:00 "back in 2027 the period counts from now: none yet" 0
videos 2027-01-06T09:59 "nor just under a day later" 0
videos 2027-01-06T10:01 "a day after it was first seen the five are back" 5

finish
