# The options every run of the sanitizer build (build-asan/) is judged by, in
# one place: ctest's runs, the scenario scripts, the fuzz tools and runs by
# hand read them from here, so a finding reproduced by hand gets the verdict
# the suite gives. Source it, or run a program through tests/sanitizer/run:
#
#   tests/sanitizer/run build-asan/sightline --data-dir /tmp/d
#   xvfb-run -a tests/sanitizer/run build-asan/sightline --frames 300
#
# `bash tests/sanitizer/env.sh --print` prints the settings as NAME=VALUE lines
# (the build and the Python tools read them that way).
#
# Mesa's drivers are unloaded at exit, before the leak check: what they still
# hold then shows as leaks of an "<unknown module>", which clang 14 cannot
# suppress by name. Preloaded, they stay mapped, their memory stays reachable,
# and whatever they do leak is suppressed by name (lsan.supp). Leak detection
# stays on for everything else.

sl_sanitizer_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sl_sanitizer_preload=""
for sl_lib in /usr/lib/*-linux-gnu/libEGL_mesa.so.0 /usr/lib/*-linux-gnu/libGLX_mesa.so.0 \
    /usr/lib/*-linux-gnu/dri/swrast_dri.so; do
    if [ -e "$sl_lib" ]; then
        sl_sanitizer_preload="${sl_sanitizer_preload:+$sl_sanitizer_preload:}$sl_lib"
    fi
done
sl_sanitizer_settings=(
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
    "LSAN_OPTIONS=suppressions=$sl_sanitizer_root/tests/sanitizer/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LD_PRELOAD=$sl_sanitizer_preload"
)
unset sl_lib sl_sanitizer_preload sl_sanitizer_root
if [ "${1:-}" = --print ]; then
    printf '%s\n' "${sl_sanitizer_settings[@]}"
else
    for sl_setting in "${sl_sanitizer_settings[@]}"; do export "${sl_setting?}"; done
    unset sl_setting
fi
unset sl_sanitizer_settings
