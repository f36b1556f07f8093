#!/usr/bin/env bash
# A run by hand through tests/sanitizer/run gets the verdict ctest gives: the
# environment ctest set is dropped first, as in a fresh shell. A leak in our
# own code fails; the window run of the game, with Mesa and the desktop
# libraries loaded, passes.
#   tests/sanitizer/verdicts.sh build-asan/sanitizer_leak_check build-asan/sightline
set -u
LEAK="$1" SIGHTLINE="$2"
RUN="$(cd "$(dirname "$0")" && pwd)/run"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then echo "ok: $what"; else
        echo "FAILED: $what"; echo "--- output:"; cat "$DATA/out"; failures=$((failures + 1))
    fi
}
by_hand() {  # by_hand ARGS...: the command in a clean environment, through the wrapper
    env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS -u LD_PRELOAD "$@" >"$DATA/out" 2>&1
    STATUS=$?
}

by_hand "$RUN" "$LEAK"
check "a program that frees what it allocates passes (got $STATUS)" test "$STATUS" -eq 0
by_hand "$RUN" "$LEAK" --leak
check "a leak in our own code fails (got $STATUS)" test "$STATUS" -ne 0
check "the leak report names the leaking function" grep -q "leakOnPurpose" "$DATA/out"

export SDL_AUDIODRIVER=dummy
if command -v xvfb-run >/dev/null; then
    by_hand xvfb-run -a -s "-screen 0 540x960x24" "$RUN" "$SIGHTLINE" --data-dir "$DATA/data" \
        --frames 120
    check "a window run by hand passes (got $STATUS)" test "$STATUS" -eq 0
else
    echo "skipped: a window run by hand (no xvfb-run)"
fi
by_hand "$RUN" "$SIGHTLINE" --headless --data-dir "$DATA/data" --frames 60
check "a headless run by hand passes (got $STATUS)" test "$STATUS" -eq 0
[ "$failures" -eq 0 ]
