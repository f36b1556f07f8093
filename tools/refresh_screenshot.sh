#!/usr/bin/env bash
# Refreshes docs/screenshot.png with the last of 60 frames of one scene
# (default scenes/showcase.json; a level scene once the game has them).
#
#   tools/refresh_screenshot.sh [SCENE]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SCENE="${1:-scenes/showcase.json}"
"$ROOT/tools/run_scene.sh" "$SCENE" --frames 60 --screenshot "$ROOT/docs/screenshot.png"
echo "wrote docs/screenshot.png from $SCENE"
