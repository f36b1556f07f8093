#!/usr/bin/env python3
"""Feeds mutated content (scenes, templates, animations, materials, sprites,
sounds, project.json, the catalogue) to the program itself.

    tools/fuzz/mutate_content.py PROGRAM COUNT [SEED] [--jobs N] [--findings DIR]

Each worker keeps its own copy of assets/. A run mutates one to three files of
that copy, runs the program on it and puts the files back. JSON files change
by structure: half of them gently, every value keeping its type (zero,
negative and large numbers, flipped flags, names of other things of the file,
a list element or key fewer or more), so that the game runs with them; the
other half roughly (values of another type, numbers past a float or an int,
names and paths that lead nowhere or outside, copied and swapped subtrees,
emptied lists), then sometimes bytes flipped. Images and sounds change by
bytes. The program runs as

    PROGRAM --headless --assets COPY --data-dir TMP ...

either for some frames of the start screen, or with a script in which the
built-in player plays the first level on to the next one, or one that opens
the shop. A run passes when the program exits 0, or
exits 1 either naming a mutated file (or, for the build list and for
templates, with a located error in a file that uses them) or because a
scripted tap found nothing to press. A crash (a signal or any other status), a hang (60 s), a sanitizer
report, or an exit 1 that names no mutated file fails it: its files, command
and output go to DIR (default: a temporary folder, printed) and the exit
status is 1.
"""
import argparse
import concurrent.futures as cf
import copy
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
TIMEOUT = 60

# What a run does after start-up: (name, extra arguments, script or None).
# Taps are the only commands that may fail because of the content alone.
PLANS = [
    ("boot", ["--frames", "40"], None),
    ("play", [], "frames 1\nbot on\nseconds 14\nstate\nquit\n"),
    ("shop", [], "frames 1\ntap levelManagment.AcceptTerms\nseconds 1.5\n"
                 "tap MainMenu.LoadSkinScene\nseconds 1.5\nstate\nquit\n"),
]

# The tests' sanitizer options (tests/sanitizer/env.sh), unless set already.
SANITIZER_ENV = dict(
    line.split("=", 1) for line in subprocess.run(
        ["bash", os.path.join(ROOT, "tests/sanitizer/env.sh"), "--print"], capture_output=True,
        text=True, check=True).stdout.splitlines())
# The assets ship no font (the system's is the fallback): a copy of it is put
# in each worker's assets, mutated in a tenth of the runs, which draw a few
# frames in a window off screen so that the font is read.
FONT = "fonts/DejaVuSans.ttf"
SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_SHARE = 0.1
WINDOW_PLAN = ("window", ["--frames", "20"], None)
SHARED = ("templates/", "scenes/parts/")  # files that other files build on
LOCATED = re.compile(r"\S+: /\S*: \S")  # "file: /json/path: reason"
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer")


def content_files():
    """Every file of the shipped assets, by its path inside assets/."""
    files = []
    for base, _, names in os.walk(ASSETS):
        files += [os.path.relpath(os.path.join(base, n), ASSETS) for n in names]
    return sorted(files)


def weight(rel):
    """How often a file is picked: the scenes the game loads and the files
    they name most, test-only scenes and bulk sprites least."""
    if rel in ("scenes/boot.json", "scenes/level.json", "scenes/skins.json"):
        return 8
    if rel in ("project.json", "catalogue.json"):
        return 6
    if rel.startswith(("templates/", "animations/", "scenes/parts/")):
        return 3
    if rel.startswith(("scenes/", "levels/")):
        return 0  # scenes no build index names; level maps are built offline
    if rel.endswith((".png", ".wav")):
        return 0.5
    return 1


# --- Mutations ---------------------------------------------------------------

HUGE = [1e38, 3.5e38, -3.5e38, 1e300, -1e300, 1.7976931348623157e308, 2**31, 2**31 - 1,
        -2**31 - 1, 2**32, 2**53 + 1, 2**63, -2**63, 2**64, 10**30]
TINY = [0, -0.0, 1e-45, -1e-45, 1e-300, 5e-324, -1, -2, -1000, 0.5, -0.5, 1, 3, 255, 256, 65536]
NAME_BREAKS = ["", " ", ".", "..", "/", "../x", "../../etc/passwd", "/etc/passwd", "a//b",
               "a\\b", "@", "@templates/", "@templates/missing.json", "@templates/../project.json",
               "missing", "Level/../..", "x" * 5000, "\u00e9\u4e2d", "NaN", "#zzzzzz", "#12345"]


def walk(node, path=()):
    """Every (path, value) in a JSON tree, the root included."""
    yield path, node
    if isinstance(node, dict):
        for k, v in node.items():
            yield from walk(v, path + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from walk(v, path + (i,))


def get(node, path):
    for p in path:
        node = node[p]
    return node


def put(root, path, value):
    if not path:
        return value
    get(root, path[:-1])[path[-1]] = value
    return root


def other_type(rnd, value, strings):
    choices = [None, True, False, 0, -1, 1e300, "", rnd.choice(strings) if strings else "x",
               [], {}, [0, 0, 0], {"x": 1}, [value], {"value": value}]
    return copy.deepcopy(rnd.choice(choices))


def mutate_number(rnd, v):
    op = rnd.random()
    if op < 0.35:
        return rnd.choice(HUGE) * rnd.choice([1, -1])
    if op < 0.65:
        return rnd.choice(TINY)
    if op < 0.8:
        return -v if v else -1
    if op < 0.9:
        return v * rnd.choice([1e6, 1e20, 1e-20, 1000])
    return int(v) + rnd.choice([1, -1, 100, -100])


def mutate_string(rnd, v, strings):
    op = rnd.random()
    if op < 0.35 and strings:
        return rnd.choice(strings)  # a name of something else of the file
    if op < 0.7:
        return rnd.choice(NAME_BREAKS)
    if op < 0.8:
        return v[: rnd.randrange(len(v) + 1)]
    if op < 0.9:
        return v + rnd.choice(["x", "/", "/..", ".json", "0", "\x00"])
    return v * rnd.randint(2, 50)


def mutate_tree(rnd, tree, strings):
    nodes = list(walk(tree))
    path, value = rnd.choice(nodes)
    op = rnd.random()
    if isinstance(value, bool) or value is None:
        return put(tree, path, other_type(rnd, value, strings))
    if isinstance(value, (int, float)):
        if op < 0.8:
            return put(tree, path, mutate_number(rnd, value))
        return put(tree, path, other_type(rnd, value, strings))
    if isinstance(value, str):
        if op < 0.85:
            return put(tree, path, mutate_string(rnd, value, strings))
        return put(tree, path, other_type(rnd, value, strings))
    if isinstance(value, dict):
        keys = list(value)
        if keys and op < 0.45:
            del value[rnd.choice(keys)]
        elif keys and op < 0.6:
            value[rnd.choice(keys)] = other_type(rnd, None, strings)
        elif op < 0.7:
            value[rnd.choice(keys + ["name", "type", "x"])] = copy.deepcopy(rnd.choice(nodes)[1])
        elif op < 0.8 and len(keys) > 1:
            a, b = rnd.sample(keys, 2)
            value[a], value[b] = value[b], value[a]
        else:
            return put(tree, path, other_type(rnd, value, strings))
        return tree
    if isinstance(value, list):
        if value and op < 0.35:
            del value[rnd.randrange(len(value))]
        elif value and op < 0.55:
            i = rnd.randrange(len(value))
            value.insert(i, copy.deepcopy(value[i]))  # duplicates: same names twice
        elif op < 0.65:
            value.append(copy.deepcopy(rnd.choice(nodes)[1]))
        elif value and op < 0.75:
            rnd.shuffle(value)
        elif op < 0.85:
            value.clear()
        elif value and op < 0.92:
            del value[rnd.randrange(len(value)):]
        else:
            return put(tree, path, other_type(rnd, value, strings))
        return tree
    return tree


def nudge_tree(rnd, tree, strings):
    """A change that keeps every value's type and most values in range, so
    the loader takes the file and the game runs with it: zero, negative and
    large numbers, flipped flags, names of other things of the file, lists
    one element shorter or longer, keys left out."""
    nodes = list(walk(tree))
    path, value = rnd.choice(nodes)
    if isinstance(value, bool):
        return put(tree, path, not value)
    if isinstance(value, int):
        return put(tree, path, rnd.choice([0, -1, 1, 2, value + 1, value - 1, -value, value * 10,
                                           1000000, 2**31 - 1, -2**31]))
    if isinstance(value, float):
        return put(tree, path, rnd.choice([0.0, -value, value * 1e3, value * 1e-3, 1e30, -1e30,
                                           3e38, 1e-30, value + 0.5, 1e-7]))
    if isinstance(value, str):
        if strings and rnd.random() < 0.7:
            return put(tree, path, rnd.choice(strings))
        return put(tree, path, rnd.choice([value.upper(), value[:-1], value + value[-1:]]))
    if isinstance(value, list) and value:
        i = rnd.randrange(len(value))
        if rnd.random() < 0.5:
            del value[i]
        else:
            value.insert(i, copy.deepcopy(value[i]))
    elif isinstance(value, dict) and value:
        del value[rnd.choice(list(value))]
    return tree


def flip_bytes(rnd, b):
    b = bytearray(b)
    for _ in range(rnd.randint(1, 8)):
        op = rnd.random()
        if not b or op < 0.2:
            b.insert(rnd.randint(0, len(b)), rnd.randrange(256))
        elif op < 0.6:
            i = rnd.randrange(len(b))
            b[i] ^= 1 << rnd.randrange(8)
        elif op < 0.8:
            i = rnd.randrange(len(b))
            del b[i:i + rnd.randint(1, 16)]
        else:
            i = rnd.randrange(len(b))
            b[i:i] = b[i:i + rnd.randint(1, 32)]
    return bytes(b)


def mutate_file(rnd, data, is_json):
    if not is_json:
        if rnd.random() < 0.2:
            return data[: rnd.randrange(len(data) + 1)]  # cut short
        return flip_bytes(rnd, data)
    if rnd.random() < 0.15:
        return flip_bytes(rnd, data)
    tree = json.loads(data)
    strings = sorted({v for _, v in walk(tree) if isinstance(v, str)})
    change = nudge_tree if rnd.random() < 0.5 else mutate_tree
    for _ in range(rnd.randint(1, 6)):
        tree = change(rnd, tree, strings)
    text = json.dumps(tree, indent=rnd.choice([None, 1]), ensure_ascii=rnd.random() < 0.5)
    text = text.replace("Infinity", "1e999")  # past a double: the reader must refuse it
    out = text.encode("utf-8", "surrogatepass")
    if rnd.random() < 0.1:
        out = flip_bytes(rnd, out)
    return out


# --- Runs --------------------------------------------------------------------

class Worker:
    """One copy of the assets and one data folder, reused run after run."""

    def __init__(self, top, font):
        self.dir = tempfile.mkdtemp(prefix="w", dir=top)
        self.assets = os.path.join(self.dir, "assets")
        shutil.copytree(ASSETS, self.assets)
        if font is not None:
            os.makedirs(os.path.join(self.assets, "fonts"), exist_ok=True)
            with open(os.path.join(self.assets, FONT), "wb") as f:
                f.write(font)


def run_one(program, worker, job, originals):
    files, plan = job
    name, extra, script = plan
    for rel, data in files.items():
        with open(os.path.join(worker.assets, rel), "wb") as f:
            f.write(data)
    data_dir = os.path.join(worker.dir, "data")
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    cmd = [program, "--headless", "--assets", worker.assets, "--data-dir", data_dir] + extra
    env = {**SANITIZER_ENV, **os.environ, "SDL_AUDIODRIVER": "dummy"}
    if name == WINDOW_PLAN[0]:
        cmd.remove("--headless")
        cmd += ["--screenshot", os.path.join(worker.dir, "shot.png")]
        env.update(SDL_VIDEODRIVER="offscreen")
        env.pop("DISPLAY", None)
    if script is not None:
        cmd += ["--script", "-"]
    try:
        p = subprocess.run(cmd, input=(script or "").encode(), capture_output=True,
                           timeout=TIMEOUT, env=env)
        out = p.stdout.decode("utf-8", "replace")
        err = p.stderr.decode("utf-8", "replace")
        verdict = judge(p.returncode, out, err, files, script)
        return verdict, cmd, out, err
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode("utf-8", "replace")
        err = (e.stderr or b"").decode("utf-8", "replace")
        return "HANG", cmd, out, err
    finally:
        for rel in files:
            with open(os.path.join(worker.assets, rel), "wb") as f:
                f.write(originals[rel])


def judge(status, out, err, files, script):
    if any(m in err for m in SANITIZER_MARKS):
        return "SANITIZER"
    if status == 0:
        return "ok"
    if status != 1:
        return "CRASH %d" % status
    said = out + err
    if any(rel in said for rel in files):
        return "refused"  # a clear error that names the file
    if any(rel == "project.json" or rel.endswith(".json") and rel.startswith(SHARED)
           for rel in files) and LOCATED.search(said):
        # The build list, layers and tags, and templates, are read where they
        # are used: a scene that names a tag no longer declared, or overrides
        # a component a template no longer has, is the scene's error.
        return "refused by a user"
    # Only a tap may fail for want of its target; every other command's
    # error must have named the file.
    commands = [c for c in (script or "").splitlines() if c.strip()]
    answers = out.splitlines()
    failed = [c for c, a in zip(commands, answers) if a.startswith("error:")]
    if failed and all(c.startswith("tap ") for c in failed):
        return "tap refused"
    return "UNNAMED"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program")
    ap.add_argument("count", type=int)
    ap.add_argument("seed", type=int, nargs="?", default=7)
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--findings", help="folder for failing runs' files and output")
    args = ap.parse_args()
    program = os.path.abspath(args.program)

    rnd = random.Random(args.seed)
    pool = [f for f in content_files() if weight(f) > 0]
    weights = [weight(f) for f in pool]
    originals = {}
    for rel in pool:
        with open(os.path.join(ASSETS, rel), "rb") as f:
            originals[rel] = f.read()
    font = None
    if os.path.exists(SYSTEM_FONT):
        with open(SYSTEM_FONT, "rb") as f:
            font = originals[FONT] = f.read()
    jobs = []
    for _ in range(args.count):
        if font is not None and rnd.random() < FONT_SHARE:
            jobs.append(({FONT: mutate_file(rnd, font, False)}, WINDOW_PLAN))
            continue
        picked = set(rnd.choices(pool, weights, k=rnd.choice([1, 1, 1, 2, 3])))
        files = {rel: mutate_file(rnd, originals[rel], rel.endswith(".json")) for rel in picked}
        jobs.append((files, PLANS[rnd.randrange(len(PLANS))]))

    top = tempfile.mkdtemp(prefix="slcontent")
    findings = args.findings or os.path.join(top, "findings")
    free = [Worker(top, font) for _ in range(args.jobs)]
    lock = threading.Lock()
    counts = Counter()
    failures = 0

    def task(index):
        with lock:
            worker = free.pop()
        try:
            return index, run_one(program, worker, jobs[index], originals)
        finally:
            with lock:
                free.append(worker)

    try:
        with cf.ThreadPoolExecutor(args.jobs) as ex:
            for index, (verdict, cmd, out, err) in ex.map(task, range(len(jobs))):
                files, plan = jobs[index]
                counts[(verdict, plan[0])] += 1
                if verdict in ("ok", "refused", "refused by a user", "tap refused"):
                    continue
                failures += 1
                where = os.path.join(findings, "%05d" % index)
                for rel, data in files.items():
                    os.makedirs(os.path.dirname(os.path.join(where, "assets", rel)), exist_ok=True)
                    with open(os.path.join(where, "assets", rel), "wb") as f:
                        f.write(data)
                with open(os.path.join(where, "run.txt"), "w") as f:
                    f.write("%s (plan %s, files %s)\n%s\n--- script:\n%s\n--- stdout:\n%s\n"
                            "--- stderr:\n%s\n" % (verdict, plan[0], sorted(files), " ".join(cmd),
                                                   plan[2] or "", out, err[-20000:]))
                print("%s: run %d (%s, %s) -> %s" % (verdict, index, plan[0],
                                                     ", ".join(sorted(files)), where),
                      flush=True)
    finally:
        for w in free:
            shutil.rmtree(w.dir, ignore_errors=True)
        if not failures:
            shutil.rmtree(top, ignore_errors=True)

    summary = Counter()
    for (verdict, _), n in counts.items():
        summary[verdict] += n
    print("runs %d: %s" % (len(jobs), ", ".join("%s %d" % kv for kv in sorted(summary.items()))))
    print("by plan: " + ", ".join("%s/%s %d" % (p, v, n) for (v, p), n in sorted(counts.items())))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
