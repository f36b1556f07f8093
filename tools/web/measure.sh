#!/usr/bin/env bash
# The browser build's figures (docs/performance.md): builds the page, serves
# it with the measuring scripts beside it, plays it in headless Chromium
# pinned to two cores, and prints the sizes of what a browser downloads.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/web.sh"
sightline_web_install
sightline_web_build
sightline_web_driver
WORK="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server"; rm -rf "$WORK"' EXIT
mkdir "$WORK/site"
ln -s "$ROOT"/build-web/site/* "$ROOT"/tools/web/*.txt "$WORK/site/"
python3 "$ROOT/web/serve.py" "$WORK/site" --quiet --port-file "$WORK/port" &
server=$!
for _ in $(seq 50); do [ -s "$WORK/port" ] && break; sleep 0.1; done
NODE_PATH="$ROOT/build-web/node/node_modules" taskset -c 0,1 \
    node "$ROOT/tools/web/measure.mjs" "http://127.0.0.1:$(cat "$WORK/port")/"
for f in sightline.wasm sightline.data sightline.js; do
    printf '%s: %d bytes, %d gzipped\n' "$f" "$(stat -c %s "$ROOT/build-web/site/$f")" \
        "$(gzip -9c "$ROOT/build-web/site/$f" | wc -c)"
done
