#!/usr/bin/env bash
# Bad outside input, one row each: command lines, scripts, content files and
# preference files. Every row gets a clear message and a non-zero exit, or the
# documented fallback; none crashes or hangs.
source "$(dirname "$0")/lib.bash"

# expect STATUS PATTERN DESCRIPTION [ARGS...]: runs the program headless with
# $INPUT on standard input; the exit status must be STATUS and PATTERN (an
# extended regex) must appear on standard output or standard error. A crash
# (status above 128) or a hang (killed after 60 s) fails the row.
INPUT=""
expect() {
    local want="$1" pattern="$2" what="$3"
    shift 3
    set +e
    OUT="$(printf '%b' "$INPUT" | timeout 60 "$SIGHTLINE" --headless --data-dir "$DATA/run" "$@" \
        2>"$DATA/stderr")"
    STATUS=$?
    set -e
    check "$what: exit $want (got $STATUS)" test "$STATUS" -eq "$want"
    check "$what: says why" grep -Eq -- "$pattern" <(echo "$OUT"; cat "$DATA/stderr")
}

# --- Command lines ---
touch "$DATA/plain"
mkdir -p "$DATA/folder"
expect 2 "--dt expects" "a frame time below the floor" --dt 1e-30 --frames 1
expect 2 "--dt expects" "a frame time above a second" --dt 2 --frames 1
expect 2 "--frames needs a value" "a missing value" --frames
expect 2 "--seed expects" "a malformed number" --seed 12ab
expect 2 "unknown option" "an unknown option" --fast
expect 1 "is not a folder" "--data-dir naming a file" --data-dir "$DATA/plain" --frames 1
expect 1 "which is not a folder" "--data-dir under a file" --data-dir "$DATA/plain/sub" --frames 1
expect 1 "it is a folder" "--script naming a folder" --script "$DATA/folder"
expect 1 "not a file or a pipe" "--script naming a device" --script /dev/zero
expect 1 "no such file" "--script naming nothing" --script "$DATA/none.txt"
expect 1 "unknown culture" "an unknown culture" --culture xx-XX --frames 1

# --- Scripts ---
INPUT='\v\n\f\n \v\f\t\r\nquit\n'
expect 0 "^ok$" "lines of vertical tabs and form feeds are blank" --script -
INPUT='frames -1\n'
expect 1 "error: frames expects" "a negative frame count" --script -
INPUT='frames 99999999999\n'
expect 1 "error: frames runs at most" "a frame count past the bound" --script -
INPUT='seconds 1e300\n'
expect 1 "error: seconds would run more than" "seconds past the frame bound" --script -
INPUT='until scene 7 max 1e300\n'
expect 1 "error: until would run more than" "an until past the frame bound" --script -
INPUT='stick 2 0\n'
expect 1 "error: stick expects" "a stick outside -1..1" --script -
INPUT='tap\n'
expect 1 "error: usage: tap" "a command without its argument" --script -
INPUT="$(head -c 70000 /dev/zero | tr '\0' 'x')\n"
expect 1 "longer than 65536 characters" "an endless line" --script -
# Seeded random bytes, newlines included: unknown commands, never a crash.
RANDOM=11
INPUT=""
for _ in $(seq 3000); do INPUT+="\\x$(printf '%02x' $((RANDOM % 256)))"; done
expect 1 "error: unknown command" "random bytes" --script -
INPUT=""

# --- Content ---
bad_assets() {  # bad_assets SCENE_TEXT [PROJECT_TEXT]: an assets folder of one scene
    rm -rf "$DATA/assets"
    mkdir -p "$DATA/assets/scenes"
    local project='{"scenes": ["scenes/a.json"]}'
    echo "${2:-$project}" >"$DATA/assets/project.json"
    echo "$1" >"$DATA/assets/scenes/a.json"
}
deep() {  # deep N: N nested objects, each the only child of the one before
    local open="" close=""
    for _ in $(seq "$1"); do open+='{"name": "N", "children": ['; close+=']}'; done
    echo "{\"objects\": [$open{\"name\": \"L\"}$close]}"
}
bad_assets '{"objects": [{"name": "A", "position": [1e400, 0, 0]}]}'
expect 1 "scenes/a.json: /: invalid JSON: .*number overflow" "a number past a double" \
    --assets "$DATA/assets" --frames 1
bad_assets '{"objects": [{"name": "A", "position": [0, -1e39, 0]}]}'
expect 1 "scenes/a.json: /objects/0/position/1: number out of range" "a number past a float" \
    --assets "$DATA/assets" --frames 1
bad_assets '{"objects": [{"name": "A", "components": [{"type": "Text", "alignment": 99}]}]}'
expect 1 "scenes/a.json: /objects/0/components/0/alignment: unknown value 99" \
    "an enum number past its names" --assets "$DATA/assets" --frames 1
bad_assets "$(deep 70)"
expect 1 "scenes/a.json: /: invalid JSON: nested deeper than 128 levels" "JSON nested too deep" \
    --assets "$DATA/assets" --frames 1
bad_assets '{"objects": []}' '{"scenes": ["/etc/passwd"]}'
expect 1 "project.json: /scenes/0: scene files must be paths inside the assets folder" \
    "a scene path outside the assets" --assets "$DATA/assets" --frames 1
bad_assets '{"objects": []}' '{"scenes": ["../../x.json"]}'
expect 1 "project.json: /scenes/0: scene files must be paths inside the assets folder" \
    "a scene path climbing out" --assets "$DATA/assets" --frames 1
expect 1 "is not a folder" "--assets naming a file" --assets "$DATA/plain" --frames 1
# A template that names a missing one: the error is at the reference.
bad_assets '{"objects": [{"template": "templates/t.json"}]}'
mkdir -p "$DATA/assets/templates"
echo '{"name": "T", "children": [{"template": "watch"}]}' >"$DATA/assets/templates/t.json"
expect 1 "templates/t.json: /children/0/template: watch: no such template file" \
    "a template naming a missing template" --assets "$DATA/assets" --frames 1

# A level scene that breaks during play: the load fails with the same message.
rm -rf "$DATA/assets" "$DATA/run"
cp -r assets "$DATA/assets"
echo '{"objects": [{"name": "A", "position": [0, 0, 1e999]}]}' >"$DATA/assets/scenes/level.json"
INPUT='frames 1\ntap levelManagment.AcceptTerms\nseconds 3\n'
expect 1 "scenes/level.json: /: invalid JSON" "a scene loaded during play" \
    --assets "$DATA/assets" --script -
INPUT=""
rm -rf "$DATA/assets"

# --- Preference files: set aside as prefs.json.bad, and the game starts ---
for prefs in "{\"k\": $(head -c 60000 /dev/zero | tr '\0' '[')$(head -c 60000 /dev/zero | tr '\0' ']')}" \
    '{"terms": 1e400}' 'not json'; do
    rm -rf "$DATA/run"
    mkdir -p "$DATA/run"
    echo "$prefs" >"$DATA/run/prefs.json"
    expect 0 "prefs.json is damaged" "a damaged preference file (${prefs:0:12}...)" --frames 2
    check "the damaged preference file is kept aside" test -f "$DATA/run/prefs.json.bad"
done

finish
