#!/usr/bin/env bash
# The built-in player takes over in the middle of the first level, as `bot on`
# (or F2 in the window) hands it the controls: a person presses Play, walks
# a while on the stick (or stands), and at each moment of the table the
# built-in player takes the controls, lets go of the person's stick and wins.
source "$(dirname "$0")/lib.bash"

# stick X Y | seconds held before the hand-over
cases="0 0 0.5
0 0 1.5
-1 0 0.6
1 0 0.3
0 1 0.8"

while read -r x y held; do
    rm -rf "$DATA"/*
    run_script "${PLAY_FIRST}frames 1
stick $x $y
seconds $held
bot on
until win or loss max 60
state
quit
" --dt 0.02
    state="$(echo "$OUT" | grep '^{' | tail -1)"
    check "walking ($x, $y) for $held s, then the built-in player wins" \
        bash -c "echo '$state' | grep -q '\"state\":\"win\"'"
done <<<"$cases"
finish
