#!/usr/bin/env bash
# The browser build's frame rate, measured and not built: serves a built
# page (build-web/site unless told) with tools/web's scripts beside it and
# lets headless Chromium, pinned to two cores, play it with the built-in
# player (tools/web/frame_rate.mjs). Given two pages, runs them in turn, A B
# A B ..., so that a shared machine's load falls on both alike. With
# --shot PREFIX it also writes the same frame of level 2 from each page
# (tools/web/frame_shot.mjs) to PREFIX-1.png, PREFIX-2.png, to compare.
#   tools/web/frame_rate.sh [--cores 0,1] [--runs N] [--script levels.txt] [--query msaa=1]
#                           [--shot PREFIX] [SITE [SITE_B]]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cores=0,1
runs=1
script=levels.txt
query=
shot=
sites=()
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) cores="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --script) script="$2"; shift 2 ;;
        --query) query="$2"; shift 2 ;;
        --shot) shot="$2"; shift 2 ;;
        -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
        -*) echo "frame_rate.sh: unknown option $1" >&2; exit 2 ;;
        *) sites+=("$(cd "$1" && pwd)"); shift ;;
    esac
done
[ ${#sites[@]} -eq 0 ] && sites=("$ROOT/build-web/site")
for s in "${sites[@]}"; do
    [ -f "$s/sightline.wasm" ] || { echo "frame_rate.sh: no built page in $s (./run web --no-serve)" >&2; exit 1; }
done
[ -f "$ROOT/tools/web/$script" ] || { echo "frame_rate.sh: no script tools/web/$script" >&2; exit 1; }
modules="$ROOT/build-web/node/node_modules"
[ -d "$modules/puppeteer-core" ] ||
    { echo "frame_rate.sh: puppeteer-core is missing (source scripts/web.sh; sightline_web_driver)" >&2; exit 1; }

WORK="$(mktemp -d)"
servers=()
cleanup() {
    for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
urls=()
for i in "${!sites[@]}"; do
    mkdir "$WORK/site$i"
    ln -s "${sites[$i]}"/* "$ROOT"/tools/web/*.txt "$WORK/site$i/"
    python3 "$ROOT/web/serve.py" "$WORK/site$i" --quiet --port-file "$WORK/port$i" >/dev/null &
    servers+=($!)
    for _ in $(seq 50); do [ -s "$WORK/port$i" ] && break; sleep 0.1; done
    [ -s "$WORK/port$i" ] || { echo "frame_rate.sh: the server did not start" >&2; exit 1; }
    urls+=("http://127.0.0.1:$(cat "$WORK/port$i")/")
done
status=0
if [ -n "$shot" ]; then
    for i in "${!sites[@]}"; do
        NODE_PATH="$modules" taskset -c "$cores" node "$ROOT/tools/web/frame_shot.mjs" \
            "${urls[$i]}" "$shot-$((i + 1)).png" "$query" || status=1
    done
fi
for run in $(seq "$runs"); do
    for i in "${!sites[@]}"; do
        echo "== run $run, ${sites[$i]} (load average $(cut -d' ' -f1-3 /proc/loadavg))"
        NODE_PATH="$modules" taskset -c "$cores" node "$ROOT/tools/web/frame_rate.mjs" \
            "${urls[$i]}" "$script" "$query" || status=1
    done
done
exit "$status"
