# Shared helpers for scenario tests: each test runs the real program headless on
# a fresh data folder. Source this file; $1 of the test is the program.
set -u
SIGHTLINE="$1"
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
