#!/usr/bin/env bash
# Bad outside input, one row each: command lines, scripts, content files and
# preference files. Every row gets a clear message and a non-zero exit, or the
# documented fallback; none crashes or hangs.
source "$(dirname "$0")/lib.bash"
# The data folder rows mount small folders; none outlives the run.
trap 'umount "$DATA/small" "$DATA/ro" 2>/dev/null || true; rm -rf "$DATA"' EXIT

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

# --- A font cut short in the assets: refused with its name, and the system's
# font draws the interface instead (fonts are read by a window only) ---
SYSTEM_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$SYSTEM_FONT" ]; then
    rm -rf "$DATA/assets" "$DATA/run"
    cp -r assets "$DATA/assets"
    mkdir -p "$DATA/assets/fonts"
    head -c 2000 "$SYSTEM_FONT" >"$DATA/assets/fonts/DejaVuSans.ttf"
    set +e
    OUT="$(env -u DISPLAY SDL_VIDEODRIVER=offscreen timeout 60 "$SIGHTLINE" --assets "$DATA/assets" \
        --data-dir "$DATA/run" --frames 5 --screenshot "$DATA/font.png" 2>"$DATA/stderr")"
    STATUS=$?
    set -e
    check "a cut font: the run goes on (exit $STATUS)" test "$STATUS" -eq 0
    check "a cut font: refused with its name" grep -q \
        "font $DATA/assets/fonts/DejaVuSans.ttf refused: .*past the end of the file (2000 bytes)" \
        "$DATA/stderr"
    rm -rf "$DATA/assets"
fi

# --- Small command-line rows ---
expect 2 "--assets needs a folder" "an empty --assets" --assets "" --frames 1
expect 2 "--data-dir needs a folder" "an empty --data-dir" --data-dir "" --frames 1

# --- A DISPLAY that names no server: said, and the run goes on headless (the
# built-in player's outcome), or exits 1 when it needs a window ---
nowhere() {  # nowhere ARGS...: a window run on a display no server answers; sets OUT, STATUS
    set +e
    OUT="$(env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:987654 timeout 90 "$SIGHTLINE" \
        --data-dir "$DATA/nowhere" "$@" 2>"$DATA/stderr")"
    STATUS=$?
    set -e
}
rm -rf "$DATA/nowhere"
nowhere --bot
check "no display server: the built-in player's outcome, headless (exit $STATUS)" \
    test "$STATUS" -eq 0
check "no display server: says so" grep -q "no display server answers at DISPLAY=:987654; running headless" \
    "$DATA/stderr"
check "no display server: the outcome is printed" grep -q "^won level 2" <(echo "$OUT")
nowhere --frames 3 --screenshot "$DATA/none.png"
check "no display server, a screenshot asked for: exit 1 (got $STATUS)" test "$STATUS" -eq 1
check "no display server, a screenshot asked for: says so" \
    grep -q "no display server answers at DISPLAY=:987654$" "$DATA/stderr"

# --- Window sizes past the driver's limits, set from outside the game: it
# keeps drawing within them and shows no frame until the size is back ---
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null; then
    rm -rf "$DATA/sizes"
    set +e
    SDL_AUDIODRIVER=dummy timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" python3 \
        "$(dirname "$0")/../reliability/resize_window.py" "$SIGHTLINE" --data-dir "$DATA/sizes" \
        >"$DATA/sizes.out" 2>&1
    STATUS=$?
    set -e
    OUT="$(tail -20 "$DATA/sizes.out")"
    check "a window resized past the driver's limits runs on (exit $STATUS)" test "$STATUS" -eq 0
fi

# --- Stop signals: interrupt, termination and a closed terminal all end a run
# cleanly (exit 0), headless and, under Xvfb, in a window ---
stopped_by() {  # stopped_by SIGNAL [WRAPPER...]: sets STATUS
    local sig="$1"
    shift
    rm -rf "$DATA/sig"
    "$@" "$SIGHTLINE" --data-dir "$DATA/sig" >/dev/null 2>&1 &
    local pid=$!
    sleep 2
    # Under xvfb-run the game is a child of the wrapper: signal the game itself.
    local game
    game="$(pgrep -n -f -- "--data-dir $DATA/sig" | grep -v "^$pid$" || true)"
    [ -n "$game" ] && [ "$#" -gt 0 ] || game=$pid
    kill -s "$sig" "$game"
    set +e
    wait "$pid"
    STATUS=$?
    set -e
}
for sig in INT TERM HUP; do
    stopped_by "$sig" env --
    check "SIG$sig ends a headless run cleanly (exit $STATUS)" test "$STATUS" -eq 0
done
if command -v xvfb-run >/dev/null; then
    stopped_by HUP xvfb-run -a -s "-screen 0 540x960x24"
    check "SIGHUP ends a window run cleanly (exit $STATUS)" test "$STATUS" -eq 0
fi

# --- The data folder: in use, full, read-only, linked ---
WIN='frames 1\nbot on\nuntil win max 60\nseconds 6\nstate\nquit\n'
# A second game on a folder in use is refused, however often it starts, and
# the first one's saves all succeed.
rm -rf "$DATA/shared"
mkdir -p "$DATA/shared"
{ printf 'frames 1\n'; sleep 2; printf '%b' "$WIN"; } |
    "$SIGHTLINE" --headless --data-dir "$DATA/shared" --script - >"$DATA/first.out" 2>"$DATA/first.err" &
FIRST=$!
sleep 0.5
for _ in 1 2 3 4 5; do
    expect 1 "data folder .*/shared is in use by another game \(process $FIRST\)" \
        "a second game on a folder in use" --data-dir "$DATA/shared" --frames 1
done
wait "$FIRST"
check "the first game's run ends well" test $? -eq 0
check "the first game's saves all succeed" bash -c "! grep -q 'not saved' '$DATA/first.err'"
check "the first game saved its win" grep -q '"level":3' "$DATA/first.out"
expect 0 "$DATA/shared/playerV.data" "the folder is free once the first game ends" \
    --data-dir "$DATA/shared" --frames 1

# folder_of_size KIB: a fresh folder of at most KIB KiB, as a small tmpfs where
# one can be mounted, else under a file-size limit (the same refusal to grow).
LIMIT=""
folder_of_size() {
    SMALL="$DATA/small"
    umount "$SMALL" 2>/dev/null || true
    rm -rf "$SMALL"
    mkdir -p "$SMALL"
    LIMIT=""
    if ! mount -t tmpfs -o "size=${1}k" tmpfs "$SMALL" 2>/dev/null; then
        LIMIT="ulimit -f 1;"
    fi
}
# run_limited STATUS PATTERN DESCRIPTION [ARGS...]: expect, under the limit when
# there is no tmpfs (the size signal is ignored, so a write fails with EFBIG;
# standard error goes through a pipe, which the limit does not cut).
run_limited() {
    local want="$1" pattern="$2" what="$3"
    shift 3
    set +e
    OUT="$(printf '%b' "$INPUT" | bash -c "trap '' XFSZ; $LIMIT exec timeout 90 \"\$@\"" _ \
        "$SIGHTLINE" --headless "$@" 2> >(cat >"$DATA/stderr"))"
    STATUS=$?
    wait $! 2>/dev/null || true  # stderr written whole (the limit is not the reader's)
    set -e
    check "$what: exit $want (got $STATUS)" test "$STATUS" -eq "$want"
    check "$what: says why" grep -Eq -- "$pattern" <(echo "$OUT"; cat "$DATA/stderr")
}
# A win on a full folder: the failure names the file and the reason, the old
# save is kept, and the run does not pass for a clean one.
folder_of_size 64
INPUT='frames 2\nquit\n'
"$SIGHTLINE" --headless --data-dir "$SMALL" --script - <<<"$(printf '%b' "$INPUT")" >/dev/null 2>&1
cp "$SMALL/playerV.data" "$DATA/before.data"
if [ -z "$LIMIT" ]; then
    head -c 1048576 /dev/zero >"$SMALL/pad" 2>/dev/null || true
fi
INPUT="$WIN"
run_limited 1 "progress not saved: cannot write $SMALL/playerV.data: (No space left on device|File too large)" \
    "a win on a full folder" --data-dir "$SMALL" --script -
check "a win on a full folder: the exit says progress is not kept" \
    grep -q "the last save failed" "$DATA/stderr"
check "a win on a full folder: the old save is whole" cmp -s "$SMALL/playerV.data" "$DATA/before.data"
check "a win on a full folder: no unfinished save is left" \
    bash -c "! ls '$SMALL' | grep -q tmp-"
# The window says so in one line at the top, over the game.
CHECK="$(dirname "$SIGHTLINE")/screenshot_check"
notice() {  # notice FOLDER: a window run's screenshot, checked for the line; sets STATUS
    rm -f "$DATA/notice.png"
    env -u DISPLAY SDL_VIDEODRIVER=offscreen timeout 60 "$SIGHTLINE" --data-dir "$1" \
        --frames 30 --screenshot "$DATA/notice.png" >/dev/null 2>&1 || true  # another row's
    set +e
    "$CHECK" "$DATA/notice.png" --expect notice 0.25 0.008 0.75 0.042 ff594d 0.03 >"$DATA/check"
    STATUS=$?
    set -e
}
# The screenshot needs room of its own: the full tmpfs, else (the size limit
# would cut the picture too) a folder the game may not write.
UNWRITABLE=""
if [ -z "$LIMIT" ]; then
    UNWRITABLE="$SMALL/fresh"
elif [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$DATA/locked"
    chmod 555 "$DATA/locked"
    UNWRITABLE="$DATA/locked"
fi
if [ -x "$CHECK" ] && [ -n "$UNWRITABLE" ]; then
    notice "$UNWRITABLE"
    check "a full folder: the window says progress is not being saved" test "$STATUS" -eq 0
    notice "$DATA/roomy"
    check "a folder with room: the window shows no such line" test "$STATUS" -eq 1
fi
# The room comes back: the next save succeeds, and the run is clean again.
rm -f "$SMALL/pad"
LIMIT=""
run_limited 0 '"level":3' "a win once the folder has room" --data-dir "$SMALL" --script -
umount "$SMALL" 2>/dev/null || true
INPUT=""

# A read-only folder: the first save fails with its reason, the game plays on.
rm -rf "$DATA/ro"
mkdir -p "$DATA/ro"
if mount -t tmpfs -o size=64k,ro tmpfs "$DATA/ro" 2>/dev/null; then RO_MOUNT=1; else
    RO_MOUNT=0; chmod 555 "$DATA/ro"; fi
# Root writes through permissions: without a read-only mount the rows cannot be made.
if [ "$RO_MOUNT" = 1 ] || [ "$(id -u)" -ne 0 ]; then
    expect 1 "progress not saved: cannot write $DATA/ro/playerV.data: (Read-only file system|Permission denied)" \
        "a read-only data folder" --data-dir "$DATA/ro" --frames 5
    expect 1 "progress not saved: cannot write $DATA/ro/sub/playerV.data" \
        "a data folder that cannot be created" --data-dir "$DATA/ro/sub" --frames 5
else
    echo "skipped: a read-only folder (root, and no tmpfs can be mounted)"
fi
if [ "$RO_MOUNT" = 1 ]; then umount "$DATA/ro"; fi
chmod 755 "$DATA/ro"
# A save behind a loop of links.
rm -rf "$DATA/loop"
mkdir -p "$DATA/loop"
ln -s "$DATA/loop/playerV.data" "$DATA/loop/playerV.data"
expect 1 "progress not saved: cannot write $DATA/loop/playerV.data: .*symbolic links" \
    "a save that is a loop of links" --data-dir "$DATA/loop" --frames 5

# A save linked elsewhere is saved through the link: the link stays, its
# target holds the win.
rm -rf "$DATA/linked" "$DATA/synced"
mkdir -p "$DATA/linked" "$DATA/synced"
INPUT='frames 2\nquit\n'
expect 0 "^ok$" "a first run" --data-dir "$DATA/synced" --script -
mv "$DATA/synced/playerV.data" "$DATA/synced/save.data"
ln -s ../synced/save.data "$DATA/linked/playerV.data"
INPUT="$WIN"
expect 0 '"level":3' "a win on a linked save" --data-dir "$DATA/linked" --script -
check "a linked save: the link is kept" test -L "$DATA/linked/playerV.data"
check "a linked save: its target holds the win" bash -c \
    "printf 'frames 2\nstate\nquit\n' | '$SIGHTLINE' --headless --data-dir '$DATA/linked' --script - 2>/dev/null | grep -q '\"level\":3'"
check "a linked save: no temporary file is left beside either" \
    bash -c "! ls '$DATA/linked' '$DATA/synced' | grep -q tmp-"
INPUT=""

finish
