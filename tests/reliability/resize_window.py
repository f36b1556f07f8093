#!/usr/bin/env python3
"""Resizes the game's window from outside, as a window manager or another
program may, through sizes past what the driver can draw, then ends the game
with SIGTERM; exits with the game's status (a crash shows as its signal).

    xvfb-run -a python3 tests/reliability/resize_window.py build/sightline ARGS...

SIZES in the environment overrides the steps ("1x1 2x2 16000x16000 ...").
Uses libX11 through ctypes and xwininfo to find the window titled Sightline.
"""
import ctypes
import os
import re
import subprocess
import sys
import time

STEPS = os.environ.get("SIZES", "1x1 2x2 16000x16000 32767x32767 540x960 32767x32767")


def main():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    game = subprocess.Popen(sys.argv[1:])
    window = None
    # A loaded machine starts a sanitizer build slowly: up to two minutes.
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        time.sleep(0.2)
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True,
                              text=True).stdout
        found = re.search(r"(0x[0-9a-f]+) \"Sightline\"", tree)
        if found:
            window = int(found.group(1), 16)
            break
        if game.poll() is not None:
            break
    if window is None:
        ended = game.poll()
        print("resize_window: no window titled Sightline" +
              ("" if ended is None else " (the game ended with %d)" % ended), file=sys.stderr)
        game.kill()
        return 2
    display = x11.XOpenDisplay(None)
    for step in STEPS.split():
        w, h = map(int, step.split("x"))
        x11.XResizeWindow(display, window, w, h)
        x11.XFlush(display)
        time.sleep(0.7)
        if game.poll() is not None:
            break
    time.sleep(1)
    if game.poll() is None:
        game.terminate()
    status = game.wait()
    return 128 - status if status < 0 else status


if __name__ == "__main__":
    sys.exit(main())
