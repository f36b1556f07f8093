#!/usr/bin/env bash
# The level checker's whole run in headless Chromium (about a minute): every
# level, the chapters and the weapons, each table held to docs/levels.md
# with only game time free to differ. Builds the page first, as ./run web.
#   tests/web/levels.sh
set -euo pipefail
source "$(dirname "$0")/site.bash"
node "$ROOT/tests/web/levels_table.mjs" --url "$URL" --work "$WORK" --table "$ROOT/docs/levels.md"
