#!/usr/bin/env bash
# An advert in the window waits for the viewer: the game runs windowed (under
# Xvfb, or SDL's offscreen driver without it), a free-coins video shows its
# panel over the start screen with the time left, Play cannot be pressed under
# it, its close button ends it, and after Play the banner lies at the bottom.
source "$(dirname "$0")/lib.bash"

CHECK="$(dirname "$SIGHTLINE")/screenshot_check"
if [ ! -x "$CHECK" ]; then
    echo "FAILED: $CHECK is missing (build the screenshot_check target)"
    exit 1
fi

PLAYING=AdsManager/AdvertScreen/Playing
script="frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 2.5
tap FreeCoin.OnClick
frames 3
get $PLAYING
get $PLAYING/Time
screenshot $DATA/video.png
tap MainMenu.SatrtGame
tap $PLAYING/Close
frames 3
get $PLAYING
tap MainMenu.SatrtGame
seconds 1
get AdsManager/AdvertScreen/BannerBottom
screenshot $DATA/banner.png
quit
"
run_window "$script" --ads rewarded=ready,duration=5

check "the video shows its panel" line_matches 7 '^\{"activeInHierarchy":true'
check "with the seconds left" line_matches 8 '"text":"5 s"'
check "the panel covers the screen" "$CHECK" "$DATA/video.png" --size 540 960 \
    --expect dark 0.0 0.6 1.0 0.95 '000000|050505|0a0a0a' 0.6
check "Play cannot be pressed under it" line_matches 10 '^error: '
check "its close button ends it" test "$(echo "$OUT" | sed -n 11p)" = ok
check "the panel goes" line_matches 13 '^\{"activeInHierarchy":false'
check "then Play is pressed" test "$(echo "$OUT" | sed -n 14p)" = ok
check "and the banner lies at the bottom" line_matches 16 '^\{"activeInHierarchy":true'
check "where the picture shows it" "$CHECK" "$DATA/banner.png" --size 540 960 \
    --expect banner 0.1 0.955 0.9 0.995 f4f1ea 0.6
check "only Play under the video failed" test "$STATUS" -eq 1

finish
