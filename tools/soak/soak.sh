#!/usr/bin/env bash
# The soak run: the built-in player plays LEVELS levels in a row in one
# headless process on a fresh data folder, as a player goes through the game:
# after a win the next level; after a loss it retries once, and after a
# second loss skips the level with a video (the loss screen's skip); when the
# build list runs out the game plays its last chapter again under new level
# numbers, and the run goes on. A level on which the player neither wins nor
# loses within LIMIT seconds is given up on as a stuck player would: the stick
# is taken back and walked about until the level is lost (or won), then
# skipped; each such level is named in the summary.
#
# The game's resident memory is read from /proc after every level; the run
# fails when it crashes, a command fails, or the growth from the reference
# level (the fifth, or halfway in a shorter run) to the end is more than
# MAX_GROWTH MiB.
#
#   tools/soak/soak.sh [--levels N] [--max-growth MIB] [--seed S] [--limit S] [PROGRAM]
#
# PROGRAM defaults to build/sightline. Prints one line a level and a summary;
# exit status 0 when the run holds.
set -euo pipefail

levels=200
max_growth=64
seed=1
limit=180
program=build/sightline
while [ $# -gt 0 ]; do
    case "$1" in
        --levels) levels="$2" && shift 2 ;;
        --max-growth) max_growth="$2" && shift 2 ;;
        --seed) seed="$2" && shift 2 ;;
        --limit) limit="$2" && shift 2 ;;
        -h | --help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//' && exit 0 ;;
        -*) echo "soak: unknown option $1" >&2 && exit 2 ;;
        *) program="$1" && shift ;;
    esac
done
[[ "$levels" =~ ^[1-9][0-9]*$ ]] || { echo "soak: --levels needs a whole number above 0" >&2; exit 2; }
[[ "$max_growth" =~ ^[0-9]+$ ]] || { echo "soak: --max-growth needs whole MiB" >&2; exit 2; }
[ -x "$program" ] || { echo "soak: no program at '$program' (build first)" >&2; exit 2; }

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy
# Under AddressSanitizer freed memory is held back (its quarantine, 256 MiB
# by default), which would read as growth: a small one keeps the resident
# figure the game's own. Other builds ignore the setting.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
# A game that dies must fail the run with a message, not end it by SIGPIPE.
trap "" PIPE
# Videos are ready and pay at once: the skip after a loss and the x3 offer
# are there as for a player with a connection.
ads=rewarded=ready,interstitial=ready,outcome=reward,duration=0

coproc GAME { exec "$program" --headless --data-dir "$data" --script - --seed "$seed" --dt 0.02 \
    --ads "$ads" 2>"$data/log"; }
game_pid=$GAME_PID
in_fd=${GAME[1]}
out_fd=${GAME[0]}

die() {
    echo "soak: FAILED: $*"
    echo "--- the last lines of the game's log:"
    tail -n 20 "$data/log" 2>/dev/null || true
    exit 1
}

# send COMMAND: one command, its one line of reply in REPLY.
send() {
    { printf '%s\n' "$1" >&"$in_fd"; } 2>/dev/null || die "the game crashed before '$1'"
    IFS= read -r -t 900 REPLY <&"$out_fd" || die "no reply to '$1': the game crashed or hung"
}

# expect_ok COMMAND: the command must succeed.
expect_ok() {
    send "$1"
    [ "$REPLY" = ok ] || die "'$1' answered '$REPLY'"
}

# read_state: STATE (the profile's win/loss/none...), PROFILE_LEVEL, PLAYING
# (the level record in play, or -) and SCENE from the game's state.
read_state() {
    send state
    [ "${REPLY:0:1}" = "{" ] || die "state answered '$REPLY'"
    # The report's keys come sorted, so the profile's part follows the level's.
    local profile="${REPLY#*\"profile\":}"
    [[ "$REPLY" =~ \"scene\":(-?[0-9]+) ]] && SCENE="${BASH_REMATCH[1]}" || SCENE=-
    [[ "$REPLY" =~ \"LevelIndex\":(-?[0-9]+) ]] && PLAYING="${BASH_REMATCH[1]}" || PLAYING=-
    [[ "$profile" =~ \"level\":(-?[0-9]+) ]] && PROFILE_LEVEL="${BASH_REMATCH[1]}" || PROFILE_LEVEL=-
    [[ "$profile" =~ \"state\":\"([A-Za-z]+)\" ]] && STATE="${BASH_REMATCH[1]}" || STATE=-
}

# mem_kib VmRSS|VmHWM: the game's resident memory now, or its peak, in KiB;
# mib KIB: the same in MiB.
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
mem_kib() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game_pid/status"; }

# wait_level_up: waits until a level scene has started for the profile's
# level, with no outcome yet.
wait_level_up() {
    for _ in $(seq 1 200); do
        read_state
        if [ "$PLAYING" != - ] && [ "$PLAYING" = "$PROFILE_LEVEL" ] && [ "$STATE" != win ] &&
            [ "$STATE" != loss ]; then
            return 0
        fi
        expect_ok "frames 10"
    done
    die "no level started within 40 s (state $STATE, profile level $PROFILE_LEVEL, scene $SCENE)"
}

# wait_loss_cleared: waits until the lost level has been started again.
wait_loss_cleared() {
    for _ in $(seq 1 100); do
        expect_ok "frames 10"
        send "until loss max 0"
        [ "$REPLY" = "error: timeout" ] && return 0
        [ "$REPLY" = ok ] || die "level $level: until answered '$REPLY'"
    done
    die "level $level: the loss screen stayed for 20 s"
}

# skip_level: the loss screen's skip, for a video.
skip_level() {
    # The panel answers once it has come in over the field.
    expect_ok "seconds 1"
    send "tap LoosePanelController.OnclickSkipLevel"
    [ "$REPLY" = ok ] || die "level $level: the skip after a loss was refused: $REPLY"
}

# wander: a stuck player's last resort: walks the stick about until the
# level ends. Sets REPLY to ok when it did.
wander() {
    expect_ok "bot off"
    local dirs=("0 1" "1 0" "0 -1" "-1 0" "0.7 0.7" "-0.7 -0.7" "0.7 -0.7" "-0.7 0.7")
    for i in $(seq 0 39); do
        expect_ok "stick ${dirs[i % 8]}"
        send "until win or loss max 1.5"
        [ "$REPLY" = ok ] && break
    done
    local ended="$REPLY"
    expect_ok "stick 0 0"
    expect_ok "bot on"
    REPLY="$ended"
}

expect_ok "bot on"
wait_level_up
first_level=$PROFILE_LEVEL
ref_at=$((levels < 10 ? (levels + 1) / 2 : 5))
ref_rss=0
won=0
skipped=0
stuck=()
started=$SECONDS
for n in $(seq 1 "$levels"); do
    level=$PROFILE_LEVEL
    losses=0
    outcome=""
    stuck_here=""
    while [ -z "$outcome" ]; do
        send "until win or loss max $limit"
        if [ "$REPLY" = "error: timeout" ]; then
            stuck+=("$level")
            stuck_here=yes
            wander
            [ "$REPLY" = ok ] || die "level $level: neither won nor lost, even when walked about"
        elif [ "$REPLY" != ok ]; then
            die "level $level: until answered '$REPLY'"
        fi
        read_state
        if [ "$STATE" = win ]; then
            outcome=won
            won=$((won + 1))
        else
            losses=$((losses + 1))
            if [ "$losses" -ge 2 ] || [ -n "$stuck_here" ]; then
                skip_level
                if [ -n "$stuck_here" ]; then
                    outcome="skipped after the player stalled"
                else
                    outcome="skipped after $losses losses"
                fi
                skipped=$((skipped + 1))
            else
                # The built-in player presses Retry a second after the loss.
                wait_loss_cleared
                wait_level_up
            fi
        fi
    done
    wait_level_up
    [ "$PROFILE_LEVEL" -gt "$level" ] || die "level $level $outcome, but the profile is at level $PROFILE_LEVEL"
    rss=$(mem_kib VmRSS)
    [ "$n" -eq "$ref_at" ] && ref_rss=$rss
    echo "level $level: $outcome; resident $(mib "$rss") MiB"
done
hwm=$(mem_kib VmHWM)
end_rss=$(mem_kib VmRSS)
growth_kib=$((end_rss - ref_rss))
send quit
exec {in_fd}>&-
set +e
wait "$game_pid"
status=$?
set -e

echo "soak: $levels levels (level $first_level to $((PROFILE_LEVEL - 1))) in $((SECONDS - started)) s:" \
    "$won won, $skipped skipped"
[ ${#stuck[@]} -eq 0 ] || echo "soak: the built-in player stalled on level(s) ${stuck[*]}"
echo "soak: resident memory $(mib "$ref_rss") MiB after $ref_at levels," \
    "$(mib "$end_rss") MiB at the end (growth $(mib "$growth_kib") MiB), peak $(mib "$hwm") MiB"
[ "$status" -eq 0 ] || die "the game exited with status $status (a sanitizer report or a failed command)"
[ "$growth_kib" -le $((max_growth * 1024)) ] ||
    die "resident memory grew by $(mib "$growth_kib") MiB, more than $max_growth MiB"
echo "soak: ok"
