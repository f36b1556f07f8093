#!/usr/bin/env bash
# The level checker's difficulty curve read back from a table: each case writes
# a small table in the shape of docs/levels.md and expects --curve to pass only
# when every chapter's median floor watched is above the chapter before, and
# to print the medians it found, and to fail when a chapter's first new
# mechanic comes in on a level above the chapter's median.
#   curve.sh CHECKER
set -u
CHECKER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

# name ; expected exit ; a line the output must hold ; rows: level:chapter:watched
cases="rising;0;| 1 | 2–4 | 20.0 % |;2:1:0 3:1:20 4:1:30 5:2:25 6:2:40 7:3:60
flat;1;chapter 2's median watched floor (20.0 %) is not above chapter 1's (20.0 %);2:1:20 3:2:20
falling;1;chapter 3's median;2:1:10 3:2:30 4:3:5 5:3:50 6:3:6
even;0;| 2 | 3–4 | 25.0 % |;2:1:10 3:2:20 4:2:30
firsts;0;| 2 | 3 | 30.0 % | 90.0 % | spikes (3, 30.0 %) |;2:1:10 3:2:30
firsts_of_the_first;0;| cones (2, 10.0 %), lasers (2, 10.0 %) |;2:1:10 3:2:30
hard_first;1;chapter 2 brings in spikes on level 3, whose watched floor (40.0 %) is above the chapter's median (35.0 %);2:1:10 3:2:40 4:2:30
none;1;no chapters;"

while IFS=';' read -r name expected want rows; do
    table="$WORK/$name.md"
    {
        echo "# Levels"
        echo
        echo "| Level | Chapter | Mechanics | Floor watched | Enemies near in view | Result |"
        echo "|---|---|---|---|---|---|"
        # Every level brings in cones, lasers and spikes again: only the first
        # of each counts, the first two on level 2, spikes on level 3.
        for r in $rows; do
            IFS=: read -r level chapter watched <<<"$r"
            mechanics="cones, lasers"
            [ "$level" -gt 2 ] && mechanics="cones, lasers, spikes"
            echo "| $level | $chapter | $mechanics | $watched % | 90 % | won |"
        done
        echo
        echo "| Weapon | Level | Floor watched |"
        echo "|---|---|---|"
        echo "| melee | 2 | 99 % |"
    } >"$table"
    out="$("$CHECKER" --curve "$table")"
    code=$?
    if [ "$code" != "$expected" ]; then
        echo "FAIL $name: exit $code, expected $expected"
        echo "$out"
        failures=$((failures + 1))
    elif ! grep -qF -- "$want" <<<"$out"; then
        echo "FAIL $name: no line with '$want' in"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok $name"
    fi
done <<<"$cases"
exit $((failures > 0))
