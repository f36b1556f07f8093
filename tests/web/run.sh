#!/usr/bin/env bash
# The browser build under test (ctest label "web"): installs what is missing,
# builds the page (third-party libraries come from the build-web/ cache),
# serves it on 127.0.0.1 and lets headless Chromium play it through
# browser_test.mjs (the level, saves, layout), touch_screens.mjs (every
# screen by touch, sound), tab_closed.mjs (a save interrupted) and
# levels_table.mjs (the level checker's rows for a set of levels). Skipped
# (exit 77) only when emscripten cannot be installed.
#   run.sh DESKTOP_PROGRAM SCREENSHOT_CHECK
set -euo pipefail
DESKTOP="$1"
CHECK="$2"
source "$(dirname "$0")/site.bash"

status=0
node "$ROOT/tests/web/browser_test.mjs" --url "$URL" --work "$WORK" \
    --desktop "$DESKTOP" --check "$CHECK" || status=1
node "$ROOT/tests/web/touch_screens.mjs" --url "$URL" --work "$WORK" --desktop "$DESKTOP" || status=1
node "$ROOT/tests/web/tab_closed.mjs" --url "$URL" --work "$WORK" --desktop "$DESKTOP" || status=1
# Levels that between them hold every kind of enemy and hazard and each way
# of killing: the first level's cones (2), the bonus countdown and its
# wanderers (6), a shot weapon picked up on the way and its projectiles (10),
# and the last level, with drones, doors and cards, lasers, spikes,
# teleports and spinners (32); about 7 s. tests/web/levels.sh runs the
# whole table (about a minute).
node "$ROOT/tests/web/levels_table.mjs" --url "$URL" --work "$WORK" \
    --table "$ROOT/docs/levels.md" --levels "2 6 10 32" || status=1
exit "$status"
