# Shared helpers for scenario tests: each test runs the real program headless on
# a fresh data folder. Source this file; $1 of the test is the program.
set -u
SIGHTLINE="$1"
# A program of the sanitizer build runs with the options the suite judges by,
# also when a scenario is run by hand.
if grep -qs '^SL_SANITIZE:BOOL=ON' "$(dirname "$SIGHTLINE")/CMakeCache.txt"; then
    source "$(dirname "${BASH_SOURCE[0]}")/../sanitizer/env.sh"
fi
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
export SDL_AUDIODRIVER=dummy
failures=0

# run_script SCRIPT [ARGS...]: runs the script text; sets OUT and STATUS.
run_script() {
    local script="$1"
    shift
    set +e
    OUT="$(printf '%b' "$script" | "$SIGHTLINE" --headless --data-dir "$DATA" --script - "$@" 2>"$DATA/stderr")"
    STATUS=$?
    set -e
}

# run_window SCRIPT [ARGS...]: runs the script text in a window (a real
# display, Xvfb or SDL's offscreen driver: tools/window_command.bash); sets OUT
# and STATUS. STATUS is the program's own exit status, kept in a file:
# xvfb-run's can be its own (a failed clean-up of its temporary folder).
run_window() {
    local script="$1"
    shift
    source "$(dirname "${BASH_SOURCE[0]}")/../../tools/window_command.bash"
    window_command sh -c '"$@"; echo $? >"$0"' "$DATA/status" \
        "$SIGHTLINE" --data-dir "$DATA" --script - "$@"
    rm -f "$DATA/status"
    set +e
    OUT="$(printf '%s' "$script" | "${WINDOW[@]}" 2>"$DATA/stderr")"
    set -e
    STATUS="$(cat "$DATA/status" 2>/dev/null || echo none)"
}

check() {  # check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        echo "--- output:"; echo "$OUT"; echo "--- stderr:"; cat "$DATA/stderr" 2>/dev/null
        failures=$((failures + 1))
    fi
}

# line_matches N REGEX: line N of the last output matches the extended regex.
line_matches() { echo "$OUT" | sed -n "${1}p" | grep -Eq -- "$2"; }

finish() { [ "$failures" -eq 0 ]; }

# A fresh player on the first level: the terms accepted, the level scene up,
# PLAY pressed (five lines of output, each "ok").
PLAY_FIRST='frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap MainMenu.SatrtGame
'

# The first level played on the stick, started just after PLAY with the player
# up (he comes 0.4 s after the level scene). Its one enemy walks a beat across
# the north of the map (see enemies_level.sh).
# KILL_FIRST walks straight north into knife reach beside its cone, taps the
# first-kill message away and waits for the kill: six lines of output, the last
# "ok" in the frame of the kill (a kill wins the level at once).
KILL_FIRST='stick 0 1
seconds 1.4
stick 0 0
seconds 1
tap Levels/Level2/Tutorial/Message
until win max 3
'
# SEEN_BY_FIRST walks to the east end of the beat, where the enemy's cone finds
# the player, and waits for the loss: six lines, the last "ok" at the loss.
SEEN_BY_FIRST='stick 1 0
seconds 0.75
stick 0 1
seconds 1.75
stick 0 0
until loss max 8
'
