#!/usr/bin/env bash
# The level scene's screens through the automation interface on a fresh data
# folder: the start screen's title reads once after three visits to the skin
# menu, the worn default knife's card offers only to take it off, and the loss
# panel says the player was seen.
source "$(dirname "$0")/lib.bash"

TITLE=GameControl/Canvas/StartScreen/Title
KNIFE=SkinMenu/Canvas/Shop/List/Viewport/Content/Knife1
visits=""
for _ in 1 2 3; do
    visits+="tap GameControl/Canvas/StartScreen/Shop
seconds 1
tap SkinMenu/Canvas/Shop/Back
seconds 4
"
done
run_script "frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 4
${visits}get $TITLE
tap GameControl/Canvas/StartScreen/Shop
frames 2
get $KNIFE/Remove
get $KNIFE/Buy
get $KNIFE/Watch
quit
"
title_line=$((4 + 3 * 4 + 1))
check "every visit to the skin menu succeeds" test "$(echo "$OUT" | sed -n "5,$((title_line - 1))p" | sort -u)" = ok
check "the title reads once after three visits" line_matches $title_line '"text":"SIGHTLINE"'
check "the worn knife can be taken off" line_matches $((title_line + 3)) '"activeInHierarchy":true'
check "but is not for sale" line_matches $((title_line + 4)) '"activeInHierarchy":false'
check "nor for a video" line_matches $((title_line + 5)) '"activeInHierarchy":false'
check "exit status 0" test "$STATUS" -eq 0

run_script "frames 1
until scene 2 max 5
seconds 1
tap MainMenu.SatrtGame
seconds 0.5
${SEEN_BY_FIRST}get GameControl/Canvas/LoosePanel/Title
get GameControl/Canvas/LoosePanel/Subtitle
quit
"
check "seen, the level is lost" line_matches 11 '^ok$'
check "the loss panel says the player was seen" line_matches 12 '"text":"SPOTTED!"'
check "and by whom" line_matches 13 '"text":"An enemy saw you"'

finish
