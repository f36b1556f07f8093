#!/usr/bin/env bash
# `until A or B`: holds as soon as any of its conditions does; a mistake in
# any part is an error, and `or` needs a condition on each side.
source "$(dirname "$0")/lib.bash"

run_script 'until active Nowhere or scene 0 max 1
state
until active Nowhere or active Elsewhere max 0.1
until scene 0 or frobnicate
until scene 0 or
until or scene 0
until scene 0 or scene x
quit
'
check "it holds when a later part does" test "$(echo "$OUT" | sed -n 1p)" = ok
check "at once" line_matches 2 '"frame":0[,}]'
check "it times out when none does" test "$(echo "$OUT" | sed -n 3p)" = "error: timeout"
check "an unknown part is an error, though another holds" \
    test "$(echo "$OUT" | sed -n 4p)" = "error: unknown condition 'frobnicate'"
check "or at the end is an error" line_matches 5 "^error: until needs a condition on each side of 'or'$"
check "or at the start is an error" line_matches 6 "^error: until needs a condition on each side of 'or'$"
check "a malformed part keeps its usage" test "$(echo "$OUT" | sed -n 7p)" = "error: usage: until scene N"
check "exit status 1 after errors" test "$STATUS" -eq 1
finish
