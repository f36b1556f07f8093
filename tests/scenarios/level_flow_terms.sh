#!/usr/bin/env bash
# The first scene: the terms panel until accepted, then the level scene of the
# profile's level 2.5 s later; a later run goes straight to it.
source "$(dirname "$0")/lib.bash"

run_script 'frames 1
get Front/Terms
seconds 5
state
tap levelManagment.AcceptTerms
get Front/Terms
get Front/Loading
seconds 2.4
state
seconds 0.2
state
quit
'
check "the terms panel is active" line_matches 2 '^\{"activeInHierarchy":true'
check "nothing loads while the terms wait" line_matches 4 '"scene":0[,}]'
check "the accept button is pressed" test "$(echo "$OUT" | sed -n 5p)" = "ok"
check "accepting hides the terms" line_matches 6 '^\{"activeInHierarchy":false'
check "accepting shows the loading animation" line_matches 7 '^\{"activeInHierarchy":true'
check "2.4 s after accepting the first scene is still loaded" line_matches 9 '"scene":0[,}]'
check "2.5 s after accepting the profile's level scene is loaded" line_matches 11 '"scene":2[,}]'
check "the profile's level is 2" line_matches 11 '"coins":[0-9]+,"level":2,'
check "exit status 0" test "$STATUS" -eq 0

run_script 'frames 1
get Front/Terms
get Front/Loading
seconds 2.4
state
seconds 0.2
state
quit
'
check "a later run shows no terms" line_matches 2 '^\{"activeInHierarchy":false'
check "a later run shows the loading animation at once" line_matches 3 '^\{"activeInHierarchy":true'
check "a later run waits 2.5 s too" line_matches 5 '"scene":0[,}]'
check "a later run goes straight to the level scene" line_matches 7 '"scene":2[,}]'
check "exit status 0 on the later run" test "$STATUS" -eq 0

finish
