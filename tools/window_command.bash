# Sourced by the tools that run the game in a window: window_command PROGRAM
# [ARGS...] sets the array WINDOW to the command that runs it in a real window
# where there is a display, under Xvfb where xvfb-run is installed, and on
# SDL's offscreen driver otherwise.
window_command() {
    if [ -n "${DISPLAY:-}" ]; then
        WINDOW=("$@")
    elif command -v xvfb-run >/dev/null; then
        WINDOW=(env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$@")
    else
        WINDOW=(env SDL_VIDEODRIVER=offscreen "$@")
    fi
}
