#!/usr/bin/env bash
# The automation script's basic contract: one line per command and the exit status.
source "$(dirname "$0")/lib.bash"

run_script 'frames 10\nstate\nquit\n'
check "frames/state/quit print ok, a state line with frame 10, ok" \
    test "$(echo "$OUT" | sed -n 1p)" = "ok"
check "state reports frame 10" line_matches 2 '"frame":10[,}]'
check "third line is ok" test "$(echo "$OUT" | sed -n 3p)" = "ok"
check "exit status 0" test "$STATUS" -eq 0
check "exactly three lines" test "$(echo "$OUT" | wc -l)" -eq 3

run_script 'frames 1\njump\nstate\n'
check "unknown command prints error:" line_matches 2 '^error:'
check "later commands still run" line_matches 3 '"frame":1[,}]'
check "unknown command makes the run exit 1" test "$STATUS" -eq 1

run_script '# a comment\n\nseconds 0.5\nstate # trailing comment\nquit\nframes 5\n'
check "seconds advance by unscaled time" line_matches 2 '"frame":30[,}]'
check "nothing runs after quit" test "$(echo "$OUT" | wc -l)" -eq 3

run_script 'until scene 0\nuntil active Nowhere max 0.1\nget Profile\nget Nowhere\n'
check "until on a holding condition is ok" test "$(echo "$OUT" | sed -n 1p)" = "ok"
check "until times out" test "$(echo "$OUT" | sed -n 2p)" = "error: timeout"
check "get prints the object" line_matches 3 '"path":"Profile"'
check "get of a missing object is an error" line_matches 4 '^error:'

set +e
"$SIGHTLINE" --headless --data-dir "$DATA" --frames x >/dev/null 2>"$DATA/stderr"
status=$?
set -e
OUT="$(cat "$DATA/stderr")"
check "bad command line exits non-zero" test "$status" -ne 0
check "bad command line names the option" grep -q -- "--frames" "$DATA/stderr"

# Bad content stops the run with the file, the JSON path and the reason.
mkdir -p "$DATA/assets/scenes"
echo '{"scenes": ["scenes/bad.json"]}' >"$DATA/assets/project.json"
echo '{"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]}' >"$DATA/assets/scenes/bad.json"
set +e
"$SIGHTLINE" --headless --data-dir "$DATA" --assets "$DATA/assets" --frames 1 >/dev/null 2>"$DATA/stderr"
status=$?
set -e
OUT=""
check "bad scene refused with non-zero exit" test "$status" -ne 0
check "message names file and JSON path" \
    grep -q "scenes/bad.json: /objects/0/components/0/type: unknown component type 'NoSuchThing'" "$DATA/stderr"

finish
