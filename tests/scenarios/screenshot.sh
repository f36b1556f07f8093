#!/usr/bin/env bash
# The window draws a level: the game runs windowed under Xvfb (or SDL's
# offscreen driver when there is no xvfb-run) on the showcase scene, and its
# screenshots — from --screenshot at the end of the run and from the script's
# screenshot command — are not blank and show the floor, the walls and the
# player where the camera puts them. The README's screenshot command shoots
# the second level in play: the guards' cones, the player, the interface.
source "$(dirname "$0")/lib.bash"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
CHECK="$(dirname "$SIGHTLINE")/screenshot_check"
if [ ! -x "$CHECK" ]; then
    echo "FAILED: $CHECK is missing (build the screenshot_check target)"
    exit 1
fi

# An assets folder whose build list is the showcase scene alone; everything
# else is the real content.
ASSETS="$DATA/assets"
mkdir -p "$ASSETS"
for f in "$ROOT"/assets/*; do
    [ "$(basename "$f")" = project.json ] || ln -s "$f" "$ASSETS/"
done
perl -0pe 's/"scenes"\s*:\s*\[[^\]]*\]/"scenes": ["scenes\/showcase.json"]/s' \
    "$ROOT/assets/project.json" >"$ASSETS/project.json"

# windowed ARGS...: runs the program with a window; sets STATUS and OUT.
windowed() {
    set +e
    if command -v xvfb-run >/dev/null; then
        OUT="$(env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$SIGHTLINE" --data-dir "$DATA/data" --assets "$ASSETS" "$@" 2>"$DATA/stderr")"
    else
        OUT="$(SDL_VIDEODRIVER=offscreen \
            "$SIGHTLINE" --data-dir "$DATA/data" --assets "$ASSETS" "$@" 2>"$DATA/stderr")"
    fi
    STATUS=$?
    set -e
}

# What the showcase camera shows at 540 x 960: floor on the left between the
# divider wall and the player, the divider wall above it, the player low in
# the middle (regions are fractions of the picture from the top left).
shows_the_level() {
    "$CHECK" "$1" --size 540 960 \
        --expect floor 0.02 0.38 0.35 0.52 e6dcc3 0.8 \
        --expect walls 0.00 0.21 0.37 0.31 '56688f|92a4c8' 0.7 \
        --expect player 0.45 0.56 0.55 0.63 2f7fe6 0.3
}

windowed --frames 20 --screenshot "$DATA/end.png"
check "a windowed run with --screenshot exits 0" test "$STATUS" -eq 0
check "it opened a window with OpenGL" grep -q "^window: .*OpenGL\|^window: .*Core Profile" "$DATA/stderr"
check "--screenshot writes the last frame, showing floor, walls and player" \
    shows_the_level "$DATA/end.png"

windowed --script - <<EOF
frames 10
screenshot $DATA/scripted.png
screenshot $DATA/no/such/folder/x.png
frames 2
quit
EOF
check "the script's commands each print a line" test "$(echo "$OUT" | wc -l)" -eq 5
check "screenshot prints ok" test "$(echo "$OUT" | sed -n 2p)" = "ok"
check "an unwritable screenshot is an error" grep -q "^error: cannot write" <<<"$(echo "$OUT" | sed -n 3p)"
check "the script's run exits 1 after the failed command" test "$STATUS" -eq 1
check "the scripted screenshot shows the level too" shows_the_level "$DATA/scripted.png"

# What tools/refresh_screenshot.sh shoots at 540 x 960: the guards' cones
# beyond the wall, the player just below it, the top bar and the kill button
# (muted: nobody is in reach).
if ! SIGHTLINE="$SIGHTLINE" "$ROOT/tools/refresh_screenshot.sh" "$DATA/readme.png" >"$DATA/refresh.out" 2>&1; then
    cat "$DATA/refresh.out"
fi
check "the screenshot command writes its picture" test -s "$DATA/readme.png"
check "it shows a level in play: cones, the player and the interface" \
    "$CHECK" "$DATA/readme.png" --size 540 960 \
        --expect cones 0.00 0.16 0.70 0.36 9dd093 0.15 \
        --expect player 0.40 0.38 0.46 0.42 2f7fe6 0.3 \
        --expect topbar 0.00 0.00 1.00 0.09 151c26 0.5 \
        --expect killbutton 0.80 0.85 0.96 0.93 826662 0.5

# Headless runs have no frame to write.
run_script 'screenshot x.png\nquit\n' --assets "$ASSETS"
check "headless screenshot is refused" test "$(echo "$OUT" | sed -n 1p)" = "error: screenshots need a window"

finish
