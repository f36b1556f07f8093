#!/usr/bin/env bash
# The first level played on the keyboard: walking north with the arrow key
# brings the enemy into reach and the first-kill message up, which freezes the
# game, says to press Space, and stays until a key answers it; Space (the kill
# key) and Enter each dismiss it, the game goes on and the kill wins the level.
source "$(dirname "$0")/lib.bash"

MSG=Levels/Level2/Tutorial/Message
for answer in space enter; do
    rm -rf "$DATA"/*
    run_script "${PLAY_FIRST}frames 1
key up down
seconds 1.4
key up up
seconds 1
get $MSG
get $MSG/Text
seconds 2
state
key $answer down
frames 2
key $answer up
get $MSG
get Levels/Level2/Tutorial/GreatJob
until win max 8
state
quit
"
    check "walking on the keys brings the message up" line_matches 11 '^\{"activeInHierarchy":true'
    check "it says to press Space" grep -qF 'Press Space to strike' <<< "$(echo "$OUT" | sed -n 12p)"
    check "it holds the game frozen" line_matches 14 '"timeScale":0\.0'
    check "with the enemy still up" line_matches 14 '"NBkill":0[,}]'
    check "$answer dismisses it" line_matches 18 '^\{"activeInHierarchy":false'
    check "and the praise follows" line_matches 19 '^\{"activeInHierarchy":true'
    check "the game goes on to the kill and the win ($answer)" test "$(echo "$OUT" | sed -n 20p)" = ok
    check "the kill is counted" line_matches 21 '"NBkill":1[,}]'
    check "exit status 0" test "$STATUS" -eq 0
done
finish
