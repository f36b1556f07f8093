# Mutated copies of the shipped level maps fed to the map reader: each one is
# read or refused with a MapError naming a line and column inside the text;
# any other exception fails the run. Bounded by a count and a time, seeded so
# a failure can be replayed: fuzz_levelmap.py [runs] [seconds] [seed].
import os
import random
import sys
import time
import traceback

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenegen"))

import levelmap  # noqa: E402

MAP_BYTES = b".#S^OPLRBW123456789abcdefghijklmnopqrstuvwxyz \t=:/\r\n\xff0"
WORDS = [b"guard", b"drone", b"reserve", b"wanderer", b"teleport", b"pickup", b"map:", b"level: 3",
         b"bonus: yes", b"difficulty=VeryHard", b"card=red", b"task", b"focus", b"speed=99",
         b"colour=#ffffffff", b"hat Crown", b"wap Disc2", b"//", b""]


def mutate(data, rng):
    lines = data.split(b"\n")
    for _ in range(rng.randint(1, 4)):
        op = rng.randrange(7)
        k = rng.randrange(len(lines)) if lines else 0
        if op == 0 and data:          # one byte changed
            b = bytearray(b"\n".join(lines))
            b[rng.randrange(len(b))] = rng.choice(MAP_BYTES)
            lines = bytes(b).split(b"\n")
        elif op == 1 and lines:        # a line dropped
            del lines[k]
        elif op == 2 and lines:        # a line doubled
            lines.insert(k, lines[k])
        elif op == 3 and len(lines) > 1:  # two lines swapped
            j = rng.randrange(len(lines))
            lines[k], lines[j] = lines[j], lines[k]
        elif op == 4 and lines:        # a word put into a line
            line = lines[k]
            at = rng.randint(0, len(line))
            lines[k] = line[:at] + rng.choice(WORDS) + line[at:]
        elif op == 5 and lines:        # a line cut short
            lines[k] = lines[k][:rng.randint(0, len(lines[k]))]
        elif op == 6:                  # a random line of map characters
            lines.insert(k, bytes(rng.choice(MAP_BYTES) for _ in range(rng.randint(0, 24))))
    return b"\n".join(lines)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3000
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 18
    rng = random.Random(seed)
    folder = os.path.join(ROOT, "assets", "levels")
    maps = [open(os.path.join(folder, f), "rb").read() for f in sorted(os.listdir(folder)) if f.endswith(".map")]
    items = levelmap.catalogue_items(os.path.join(ROOT, "assets", "catalogue.json"))
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "fuzz_levelmap_%d.map" % os.getpid())
    end = time.monotonic() + seconds
    done = refused = 0
    try:
        while done < runs and time.monotonic() < end:
            data = mutate(rng.choice(maps), rng)
            with open(path, "wb") as f:
                f.write(data)
            try:
                levelmap.parse_file(path, items)
            except levelmap.MapError as e:
                refused += 1
                line_count = data.count(b"\n") + 1
                if not (e.path == path and 1 <= e.line <= line_count and e.col >= 1 and e.reason):
                    print("run %d: error outside the text: %s" % (done, e))
                    print(data.decode("utf-8", "replace"))
                    return 1
            except Exception:
                print("run %d (seed %d) raised:" % (done, seed))
                traceback.print_exc()
                print(data.decode("utf-8", "replace"))
                return 1
            done += 1
    finally:
        if os.path.exists(path):
            os.remove(path)
    print("%d mutated maps, %d refused with a located error" % (done, refused))
    # A run in which nothing was refused tested nothing.
    return 0 if done and refused else 1


if __name__ == "__main__":
    sys.exit(main())
