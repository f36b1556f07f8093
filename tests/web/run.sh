#!/usr/bin/env bash
# The browser build under test (ctest label "web"): installs what is missing,
# builds the page (third-party libraries come from the build-web/ cache),
# serves it on 127.0.0.1 and lets headless Chromium play it through
# browser_test.mjs (the level, saves, layout) and touch_screens.mjs (every
# screen by touch, sound). Skipped (exit 77) only when emscripten cannot be installed.
#   run.sh DESKTOP_PROGRAM SCREENSHOT_CHECK
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
DESKTOP="$1"
CHECK="$2"
source "$ROOT/scripts/web.sh"

INSTALL_LOG="$(mktemp)"
if ! sightline_web_install >"$INSTALL_LOG" 2>&1 || ! command -v emcc >/dev/null; then
    cat "$INSTALL_LOG"
    rm -f "$INSTALL_LOG"
    echo "SKIPPED: emscripten cannot be installed on this machine; the browser build is not tested"
    exit 77
fi
rm -f "$INSTALL_LOG"
sightline_web_build
sightline_web_driver

WORK="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
# The page and the test's scripts beside it, as ?script=NAME finds them.
mkdir "$WORK/site"
ln -s "$ROOT"/build-web/site/* "$ROOT"/tests/web/scripts/* "$WORK/site/"
python3 "$ROOT/web/serve.py" "$WORK/site" --quiet --port-file "$WORK/port" &
server=$!
for _ in $(seq 50); do
    [ -s "$WORK/port" ] && break
    sleep 0.1
done
[ -s "$WORK/port" ] || { echo "FAILED: the page's server did not start"; exit 1; }

URL="http://127.0.0.1:$(cat "$WORK/port")/"
export NODE_PATH="$ROOT/build-web/node/node_modules"
status=0
node "$ROOT/tests/web/browser_test.mjs" --url "$URL" --work "$WORK" \
    --desktop "$DESKTOP" --check "$CHECK" || status=1
node "$ROOT/tests/web/touch_screens.mjs" --url "$URL" --work "$WORK" || status=1
exit "$status"
