#!/usr/bin/env bash
# Runs the game windowed on one scene file that is not in the build list
# (the showcase, the drawing benchmark), through a temporary assets folder
# whose build list holds that scene alone. Without a display it runs under
# Xvfb (or SDL's offscreen driver when xvfb-run is missing).
#
#   tools/run_scene.sh SCENE [OPTIONS...]
#
# SCENE is a path under assets/ (scenes/showcase.json); OPTIONS go to the
# program (--frames 600, --screenshot FILE.png, ...). SIGHTLINE points at the
# program (default build/sightline). The run's figures are the "window:" line
# on standard error.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/tools/window_command.bash"
SCENE="${1:?usage: tools/run_scene.sh SCENE [OPTIONS...]}"
shift
PROGRAM="${SIGHTLINE:-$ROOT/build/sightline}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/assets"
for f in "$ROOT"/assets/*; do
    [ "$(basename "$f")" = project.json ] || ln -s "$f" "$WORK/assets/"
done
perl -0pe 's/"scenes"\s*:\s*\[[^\]]*\]/"scenes": ["'"${SCENE//\//\\/}"'"]/s' \
    "$ROOT/assets/project.json" >"$WORK/assets/project.json"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
run=("$PROGRAM" --data-dir "$WORK/data" --assets "$WORK/assets" "$@")
window_command "${run[@]}"
"${WINDOW[@]}"
