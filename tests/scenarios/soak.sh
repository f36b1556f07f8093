#!/usr/bin/env bash
# The short soak: the built-in player plays eight levels in a row in one
# process (tools/soak/soak.sh; the long run is 200 levels, see
# docs/performance.md). It fails on a crash, a failed command, a sanitizer
# report at exit (LeakSanitizer's leaks among them), or resident memory that
# grows from the fourth level to the end by more than 16 MiB.
source "$(dirname "$0")/lib.bash"

set +e
OUT="$(bash tools/soak/soak.sh --levels 8 --max-growth 16 "$SIGHTLINE" 2>"$DATA/stderr")"
STATUS=$?
set -e
check "eight levels in a row hold" test "$STATUS" -eq 0
check "each level is reported" test "$(echo "$OUT" | grep -c '^level [0-9]*: ')" -eq 8
check "the first level is 2 and the run goes on to 9" \
    grep -q '^soak: 8 levels (level 2 to 9)' <<<"$OUT"
check "memory is measured" grep -Eq '^soak: resident memory [0-9.]+ MiB after 4 levels' <<<"$OUT"

# The run's own checks: a game that dies after its first command fails the
# soak with the reason.
printf '#!/bin/sh\nread line\necho ok\nexit 3\n' >"$DATA/dies"
chmod +x "$DATA/dies"
set +e
OUT="$(bash tools/soak/soak.sh --levels 2 "$DATA/dies" 2>&1)"
STATUS=$?
set -e
check "a game that dies fails the soak" test "$STATUS" -eq 1
check "with the reason" grep -Eq "^soak: FAILED: (no reply to 'state': the game crashed or hung|the game crashed before 'state')" <<<"$OUT"
# A stand-in game that wins every level and keeps 8 MiB more after each: the
# growth is found.
cat >"$DATA/grows" <<'GAME'
#!/usr/bin/env bash
level=2 won="" blob=""
while read -r command; do
    case "$command" in
        state)
            if [ -n "$won" ]; then
                echo "{\"level\":{\"LevelIndex\":$level},\"profile\":{\"level\":$level,\"state\":\"win\"},\"scene\":2}"
                level=$((level + 1)) won=""
                blob+="$(head -c 8388608 /dev/zero | tr '\0' x)"
            else
                echo "{\"level\":{\"LevelIndex\":$level},\"profile\":{\"level\":$level,\"state\":\"none\"},\"scene\":2}"
            fi ;;
        until*) won=yes && echo ok ;;
        *) echo ok ;;
    esac
done
GAME
chmod +x "$DATA/grows"
set +e
OUT="$(bash tools/soak/soak.sh --levels 8 --max-growth 16 "$DATA/grows" 2>&1)"
STATUS=$?
set -e
check "growth past the bound fails the soak" test "$STATUS" -eq 1
check "and says by how much" grep -Eq '^soak: FAILED: resident memory grew by [0-9.]+ MiB, more than 16 MiB' <<<"$OUT"
set +e
OUT="$(bash tools/soak/soak.sh --levels 1 --max-growth x "$SIGHTLINE" 2>&1)"
STATUS=$?
set -e
check "a bound that is not a number is refused" test "$STATUS" -eq 2
finish
