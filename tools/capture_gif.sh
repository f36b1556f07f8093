#!/usr/bin/env bash
# Makes the README's short animated capture: a shipped level played by the
# built-in player at 540 x 960, shot through the program's own `screenshot`
# command a few times a second, then joined into a looping GIF at half size
# by ImageMagick (Debian's imagemagick; installed here when it is missing).
#
#   tools/capture_gif.sh [OUTPUT.gif] [LEVEL] [SECONDS]
#
# Defaults: docs/play.gif, level 3, 5 seconds of play. Without a display it
# runs in a window under Xvfb (or SDL's offscreen driver when xvfb-run is
# missing). SIGHTLINE points at the program (default build/sightline); the
# profile is written by build/sightline_profile.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/tools/window_command.bash"
OUT="${1:-$ROOT/docs/play.gif}"
LEVEL="${2:-3}"
SECONDS_OF_PLAY="${3:-5}"
# Frames of the game between two shots: 60 a second, so 10 shots a second.
STEP=6
# The README keeps the capture small.
MOST_BYTES=$((1500 * 1024))
PROGRAM="${SIGHTLINE:-$ROOT/build/sightline}"
PROFILE="$(dirname "$PROGRAM")/sightline_profile"
CONVERT=/usr/bin/convert

case "$LEVEL" in '' | *[!0-9]*) echo "capture_gif: LEVEL must be a level number" >&2 && exit 2 ;; esac
case "$SECONDS_OF_PLAY" in '' | *[!0-9]* | 0) echo "capture_gif: SECONDS must be a whole number of at least 1" >&2 && exit 2 ;; esac
for p in "$PROGRAM" "$PROFILE"; do
    [ -x "$p" ] || { echo "capture_gif: $p is not built (cmake --build build)" >&2 && exit 1; }
done
if [ ! -x "$CONVERT" ]; then
    echo "Installing: imagemagick"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends imagemagick
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
case "$OUT" in /*) ;; *) OUT="$PWD/$OUT" ;; esac
mkdir -p "$(dirname "$OUT")"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# A first start accepts the terms; the profile is then moved to the level.
data="$WORK/data"
level_data_folder "$PROGRAM" "$data" "$LEVEL"

# The level's start, Play, then the built-in player with a shot every STEP frames.
{
    printf 'frames 1\nuntil scene %s max 10\nuntil active Player max 5\n' "$LEVEL"
    printf 'tap MainMenu.SatrtGame\nbot on\n'
    for ((i = 0; i < SECONDS_OF_PLAY * 60 / STEP; i++)); do
        printf 'frames %d\nscreenshot %s/frame%04d.png\n' "$STEP" "$WORK" "$i"
    done
    printf 'quit\n'
} >"$WORK/capture.txt"
window_command "$PROGRAM" --data-dir "$data" --seed 1 --script "$WORK/capture.txt"
"${WINDOW[@]}" >"$WORK/capture.out" 2>"$WORK/capture.err" || {
    echo "capture_gif: level $LEVEL failed:" >&2
    grep -v '^ok$' "$WORK/capture.out" >&2 || true
    tail -5 "$WORK/capture.err" >&2
    exit 1
}

# Half size, a palette shared by the frames, only what changes kept per frame.
"$CONVERT" -delay $((100 * STEP / 60)) -loop 0 "$WORK"/frame*.png -resize 50% \
    +dither -colors 128 -layers Optimize "$OUT"
bytes=$(stat -c %s "$OUT")
if [ "$bytes" -gt "$MOST_BYTES" ]; then
    echo "capture_gif: $OUT is $bytes bytes, more than $MOST_BYTES: shoot fewer seconds" >&2
    exit 1
fi
echo "wrote $OUT ($bytes bytes)"
