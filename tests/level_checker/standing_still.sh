#!/usr/bin/env bash
# The level checker rejects a level where a player who presses Play and
# stands still is seen within its first seconds: each case moves a shipped
# level's start point, regenerates the level scene in a copy of the assets,
# and expects that level's check to fail, naming when the player was seen, or
# (the start where it ships) to pass.
#   standing_still.sh CHECKER PYTHON
set -u
CHECKER="$1"
PYTHON="$2"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

# level | start row | start column | expected: in the southern patrol's
# sight at Play, or where the level ships its start.
cases="22 16 9 seen
23 16 9 seen
22 17 2 unseen"

while read -r level row col expected; do
    rm -rf "$WORK/tree"
    mkdir -p "$WORK/tree/tools"
    cp -r "$ROOT/assets" "$WORK/tree/assets"
    cp -r "$ROOT/tools/scenegen" "$WORK/tree/tools/scenegen"
    map="$WORK/tree/assets/levels/$level.map"
    "$PYTHON" - "$map" "$row" "$col" <<'PY'
import sys
path, row, col = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
lines = open(path).read().split("\n")
first = lines.index("map:") + 1
grid = [r.replace("S", ".") for r in lines[first:first + 19]]
cells = list(grid[row])
assert cells[col] == ".", "the start must go on an open cell"
cells[col] = "S"
grid[row] = "".join(cells)
lines[first:first + 19] = grid
open(path, "w").write("\n".join(lines))
PY
    if ! "$PYTHON" "$WORK/tree/tools/scenegen/level.py" "$WORK/tree/assets/scenes/level.json"; then
        echo "FAILED: level $level's scene does not regenerate"
        failures=$((failures + 1))
        continue
    fi
    out="$("$CHECKER" --assets "$WORK/tree/assets" --level "$level" 2>&1)"
    status=$?
    if [ "$expected" = seen ]; then
        [ "$status" -ne 0 ] && echo "$out" | grep -Eq "^\| $level \|.*\| seen after [0-9.]+ s \|"
    else
        [ "$status" -eq 0 ] && echo "$out" | grep -Eq "^\| $level \|.*\| unseen for [0-9.]+ s \|"
    fi
    if [ $? -eq 0 ]; then
        echo "ok: level $level with its start at row $row, column $col: $expected"
    else
        echo "FAILED: level $level with its start at row $row, column $col (exit $status)"
        echo "$out"
        failures=$((failures + 1))
    fi
done <<<"$cases"
[ "$failures" -eq 0 ]
