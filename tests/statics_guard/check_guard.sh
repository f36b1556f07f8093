#!/usr/bin/env bash
# The test programs' guard fails a test that leaves a game static changed, and
# resets it so the next test starts clean.
set -uo pipefail
out="$("$1" 2>&1)"
status=$?
fail() { echo "$out"; echo "check_guard: $1"; exit 1; }
[ "$status" -ne 0 ] || fail "the leaky tests passed"
grep -q "the test left event gameStart has 1 listener" <<<"$out" || fail "no report of the joined listener"
grep -q "the test left SharedFlags::nbtest is 1" <<<"$out" || fail "no report of the flag"
grep -q "\[  FAILED  \] Leaky.LeavesAListenerJoined" <<<"$out" || fail "the listener test was not failed"
grep -q "\[  FAILED  \] Leaky.LeavesAFlagSet" <<<"$out" || fail "the flag test was not failed"
grep -q "\[       OK \] Leaky.StartsCleanAfterTheLeaksBefore" <<<"$out" || fail "a clean test failed after the leaks"
echo "guard ok"
