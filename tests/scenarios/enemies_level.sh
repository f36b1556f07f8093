#!/usr/bin/env bash
# The first level played against its real enemy: one that sees the player
# through its cone ends the level in a loss after its detection time, and one
# that the player kills is counted down and wins the level.
source "$(dirname "$0")/lib.bash"

START="$PLAY_FIRST"

# The enemy walks a beat across the north of the map: from the east end of
# it, the player stands in its cone.
run_script "${START}state
stick 1 0
seconds 0.75
stick 0 1
seconds 1.75
stick 0 0
until loss max 8
state
quit
"
check "the level starts with its one enemy up" line_matches 6 '"enemiesAlive":1[,}]'
check "seen, the player loses the level" test "$(echo "$OUT" | sed -n 12p)" = "ok"
check "the loss freezes the game" line_matches 13 '"timeScale":0\.0'
check "no kill was counted" line_matches 13 '"NBkill":0[,}]'
check "the enemy counted down its detection time" grep -q "^start die$" "$DATA/stderr"

# Straight north the player comes within a knife's reach of the enemy's beat
# beside its cone; the first-kill message holds the game until it is tapped.
rm -rf "$DATA"/*
run_script "${START}stick 0 1
seconds 1.4
stick 0 0
seconds 1
tap Levels/Level2/Tutorial/Message
seconds 1
state
until win max 8
quit
"
check "the kill lowers the enemies up" line_matches 12 '"enemiesAlive":0[,}]'
check "the kill is counted" line_matches 12 '"NBkill":1[,}]'
check "and wins the level" test "$(echo "$OUT" | sed -n 13p)" = "ok"
check "exit status 0" test "$STATUS" -eq 0
finish
