# Shared by the browser tests' scripts (sourced): builds the page and the
# level checker's page, installs the test's driver, and serves the page with
# the tests' scripts beside it on 127.0.0.1. Sets WORK (removed at exit) and
# URL. Exits 77 (skipped) only when emscripten cannot be installed.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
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
NODE_PATH=/usr/share/nodejs cmake --build "$ROOT/build-web/game" -j 6 --target sightline_web_levels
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
