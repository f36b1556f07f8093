#!/usr/bin/env python3
"""Checks that a generator under tools/ still writes exactly the committed files.

    generated_assets.py NAME     run one generator (see GENERATORS)
    generated_assets.py --list   the names, one a line

The generator runs in a temporary copy of assets/ and tools/, so it writes
where it always writes, and the copy's assets/ must then equal the committed
one file for file: nothing changed, added or removed. A difference names the
first file that differs and how.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Each generator as its documented command line, run from the repository root.
GENERATORS = {
    "sounds": [["tools/make_sounds.py"]],
    "sprites": [["tools/make_sprites.py"]],
    "perf_crowd": [["tools/make_perf_scene.py"]],
    "perf_enemies": [["tools/make_perf_scene.py", "--enemies"]],
    "items": [["tools/scenegen/items.py"]],
    "level": [["tools/scenegen/level.py", "assets/scenes/level.json"]],
    "skins": [["tools/scenegen/skins.py", "assets/scenes/skins.json"]],
    "parts": [["tools/scenegen/parts.py", "assets/scenes/parts/"]],
    "boot": [["tools/scenegen/boot.py", "assets/scenes/boot.json"]],
}


def files_under(top):
    out = set()
    for folder, _, names in os.walk(top):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), top))
    return out


def first_byte_difference(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        x, y = fa.read(), fb.read()
    for i, (p, q) in enumerate(zip(x, y)):
        if p != q:
            return "first difference at byte %d" % i
    return "%d bytes written, %d committed" % (len(x), len(y))


def differences(written, committed):
    """(file, how) for every file that differs, in name order."""
    ours, theirs = files_under(written), files_under(committed)
    found = []
    for name in sorted(ours | theirs):
        if name not in theirs:
            found.append((name, "written but not committed"))
        elif name not in ours:
            found.append((name, "committed but removed"))
        elif not filecmp.cmp(os.path.join(written, name), os.path.join(committed, name),
                             shallow=False):
            found.append((name, first_byte_difference(os.path.join(written, name),
                                                      os.path.join(committed, name))))
    return found


def check(name):
    committed = os.path.join(ROOT, "assets")
    with tempfile.TemporaryDirectory(prefix="generated_assets.") as copy:
        shutil.copytree(committed, os.path.join(copy, "assets"))
        shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(copy, "tools"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        for command in GENERATORS[name]:
            run = subprocess.run([sys.executable] + command, cwd=copy, capture_output=True,
                                 text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
            if run.returncode != 0:
                print("%s failed (exit %d):\n%s%s" % (" ".join(command), run.returncode,
                                                      run.stdout, run.stderr))
                return 1
        found = differences(os.path.join(copy, "assets"), committed)
    if found:
        where, how = found[0]
        print("%s: assets/%s differs from the committed file (%s)" % (name, where, how))
        if len(found) > 1:
            print("and %d more: %s" % (len(found) - 1, ", ".join(f for f, _ in found[1:6])))
        print("run %s and commit what it writes" %
              "; ".join(" ".join(c) for c in GENERATORS[name]))
        return 1
    print("%s: the committed files are what it writes" % name)
    return 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(GENERATORS))
        return 0
    if len(sys.argv) != 2 or sys.argv[1] not in GENERATORS:
        print("usage: generated_assets.py NAME | --list  (names: %s)" % ", ".join(GENERATORS),
              file=sys.stderr)
        return 2
    return check(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
