# Sourced by the tools that run the game in a window: window_command PROGRAM
# [ARGS...] sets the array WINDOW to the command that runs it in a real window
# where there is a display, under Xvfb where xvfb-run is installed, and on
# SDL's offscreen driver otherwise; level_data_folder makes a data folder at a
# level for them.
window_command() {
    if [ -n "${DISPLAY:-}" ]; then
        WINDOW=("$@")
    elif command -v xvfb-run >/dev/null; then
        WINDOW=(env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$@")
    else
        WINDOW=(env SDL_VIDEODRIVER=offscreen "$@")
    fi
}

# level_data_folder PROGRAM DIR LEVEL: a data folder whose player has accepted
# the terms (a first headless start) and stands at LEVEL (sightline_profile,
# beside PROGRAM). Prints the program's errors and fails when either fails.
level_data_folder() {
    local program="$1" dir="$2" level="$3" err
    err="$(mktemp)"
    printf 'frames 1\ntap levelManagment.AcceptTerms\nuntil scene 2 max 10\nquit\n' |
        "$program" --headless --data-dir "$dir" --script - >/dev/null 2>"$err" || {
        cat "$err" >&2
        rm -f "$err"
        return 1
    }
    rm -f "$err"
    "$(dirname "$program")/sightline_profile" --data-dir "$dir" --level "$level" >/dev/null
}
