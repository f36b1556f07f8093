#!/usr/bin/env bash
# Runs one fuzz harness for a bounded time from its corpus.
#   tools/fuzz/run.sh HARNESS NAME SECONDS WORK_FOLDER
# HARNESS is the built program (build-asan/fuzz_NAME), the seeds are
# tests/fuzz/NAME plus the extra folders below; new inputs go to
# WORK_FOLDER/NAME (not the repository). A crash, a sanitizer report or a
# timeout fails the run; the input that did it is written to WORK_FOLDER.
set -euo pipefail
cd "$(dirname "$0")/../.."
harness="$1" name="$2" seconds="$3" work="$4"
seeds=("tests/fuzz/$name")
case "$name" in
    save) seeds+=(tests/data/nrbf) ;;      # the sample save files
    scene) seeds+=(assets/scenes assets/templates) ;;
    font) seeds+=(assets/fonts /usr/share/fonts/truetype/dejavu) ;;  # whole fonts
esac
present=()
for s in "${seeds[@]}"; do if [ -d "$s" ]; then present+=("$s"); fi; done
seeds=("${present[@]}")
max_len=262144
[ "$name" = font ] && max_len=1048576  # a font is a few hundred kilobytes
mkdir -p "$work/$name" "$work/findings"
dict=()
[ -f "tools/fuzz/$name.dict" ] && dict=(-dict="tools/fuzz/$name.dict")
# One worker: CI has two cores and runs the other half of the tests beside it.
exec "$harness" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$work/findings/$name-" \
    "$work/$name" "${seeds[@]}"
