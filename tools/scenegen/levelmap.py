# Level maps: the text form of one level (assets/levels/NN.map), read into a
# plain description that level.py turns into scene objects. The format is
# described in tools/scenegen/README.md. Every mistake is reported as a
# MapError naming the file, line and column.
import os
import re

# A map is SIZE x SIZE cells of one unit, north at the top, cell centres on
# whole coordinates from -9 to 9: the scene's one navigation surface.
SIZE = 19
DIFFICULTIES = ("None", "Basic", "Meduim", "Hard", "VeryHard")
COLOURS = ("red", "blue", "white")
DOOR_CELLS = {"R": "red", "B": "blue", "W": "white"}
PICKUP_KINDS = ("hat", "glasse", "wap", "skin", "bette")
# Headings (degrees about y) of an enemy standing on one point.
FACINGS = {"north": 0, "east": 90, "south": 180, "west": 270}
FLOOR_CHARS = set(".#S^OPL") | set(DOOR_CELLS) | set("123456789") | set("abcdefghijklmnopqrstuvwxyz")
# A pad lets the player out this far from its centre (templates/teleport_pad.json's
# "Exit" stands south of the pad), so over the next cell and into the one after.
PAD_EXIT = 1.6
# The sides tried for a pad's exit, the template's own first: (name, d row, d column).
PAD_EXIT_SIDES = (("south", 1, 0), ("north", -1, 0), ("east", 0, 1), ("west", 0, -1))
# Straight runs of cells: (least, most) cells.
DOOR_RUN = (2, 2)
LASER_RUN = (2, 6)


class MapError(Exception):
    def __init__(self, path, line, col, reason):
        super().__init__("%s:%d:%d: %s" % (path, line, col, reason))
        self.path, self.line, self.col, self.reason = path, line, col, reason


def cell_centre(col, row):
    """World (x, z) of a cell's centre: x grows east, z north; row 0 is the north edge."""
    return (col - SIZE // 2, SIZE // 2 - row)


class Level:
    def __init__(self, path):
        self.path = path
        self.number = None
        self.name = None
        self.bonus = None
        self.start = None          # (x, z)
        self.walls = []            # (x, z, sx, sz) blocks
        self.points = {}           # letter -> (x, z)
        self.guards = []           # dicts: kind, route, difficulty, speed, task, focus, card
        self.reserves = []         # dicts: at, difficulty, speed, focus
        self.wanderers = []        # (x, z)
        self.doors = []            # (colour, x, z, rotation)
        self.lasers = []           # (x, z, rotation, cells)
        self.spikes = []           # (x, z)
        self.spinners = []
        self.pets = []
        self.networks = []         # [[(x, z), ...], ...] with their colour
        self.pad_exits = {}        # pad (x, z) -> where the player comes out, (dx, dz) from it
        self.pickups = []          # (kind, item, (x, z))

    @property
    def enemy_count(self):
        return len(self.guards) + len(self.reserves) + len(self.wanderers)


def parse_file(path, items=None):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        col = e.start - (data.rfind(b"\n", 0, e.start) + 1) + 1
        raise MapError(path, line, col, "the file is not UTF-8 text")
    return parse(text, path, items)


def parse(text, path="<map>", items=None):
    """Reads one map. `items` maps item names to their kind; with it, pickups
    must name an item of the catalogue of the kind they say."""
    lines = text.split("\n")
    lv = Level(path)

    def err(line, col, reason):
        raise MapError(path, line, col, reason)

    i = 0
    map_line = None
    # Header: "key: value" lines up to "map:".
    while i < len(lines):
        raw = lines[i].rstrip("\r")
        n = i + 1
        i += 1
        s = raw.strip()
        if not s or s.startswith("//"):
            continue
        if s == "map:":
            map_line = n
            break
        m = re.match(r"^([a-z]+)\s*:\s*(.*?)\s*$", s)
        if not m:
            err(n, 1, "expected a header line \"key: value\" or \"map:\"")
        key, value = m.group(1), m.group(2)
        col = raw.index(value) + 1 if value else len(raw) + 1
        if key == "level":
            if getattr(lv, "_level_line", None):
                err(n, 1, "the level number is given twice")
            if not re.fullmatch(r"[0-9]{1,4}", value) or int(value) < 2:
                err(n, col, "the level number must be a whole number of at least 2 (build index)")
            lv.number = int(value)
            lv._level_line = n
        elif key == "name":
            if not value:
                err(n, col, "the name is empty")
            lv.name = value
        elif key == "bonus":
            if value not in ("yes", "no"):
                err(n, col, "bonus must be \"yes\" or \"no\"")
            lv.bonus = value == "yes"
        else:
            err(n, 1, "unknown header key \"%s\" (level, name, bonus)" % key)
    if map_line is None:
        err(len(lines), 1, "no \"map:\" line")
    for key in ("number", "name", "bonus"):
        if getattr(lv, key) is None:
            err(map_line, 1, "the header lacks \"%s:\"" % ("level" if key == "number" else key))

    # The grid.
    grid = []
    for r in range(SIZE):
        if i >= len(lines):
            err(len(lines), 1, "the map has %d rows, %d expected" % (len(grid), SIZE))
        raw = lines[i].rstrip("\r")
        n = i + 1
        i += 1
        if len(raw) != SIZE:
            if len(raw) < SIZE:
                err(n, len(raw) + 1, "map row is %d characters long, %d expected" % (len(raw), SIZE))
            err(n, SIZE + 1, "map row is longer than %d characters" % SIZE)
        for c, ch in enumerate(raw):
            if ch not in FLOOR_CHARS:
                err(n, c + 1, "unknown map character %r" % ch)
        grid.append(raw)
    grid_line = map_line + 1   # the file line of row 0

    def at(r, c):
        return grid[r][c] if 0 <= r < SIZE and 0 <= c < SIZE else "#"

    # Single cells.
    pads = {}
    point_cells = {}
    spinner_cells = []
    for r, row in enumerate(grid):
        for c, ch in enumerate(row):
            xz = cell_centre(c, r)
            if ch == "S":
                if lv.start:
                    err(grid_line + r, c + 1, "a second player start \"S\"")
                lv.start = xz
            elif ch.islower():
                if ch in lv.points:
                    err(grid_line + r, c + 1, "point \"%s\" is marked twice" % ch)
                lv.points[ch] = xz
                point_cells[ch] = (grid_line + r, c + 1)
            elif ch.isdigit():
                if ch in pads:
                    err(grid_line + r, c + 1, "teleport pad \"%s\" is marked twice" % ch)
                pads[ch] = (xz, grid_line + r, c + 1)
            elif ch == "^":
                lv.spikes.append(xz)
            elif ch == "O":
                lv.spinners.append(xz)
                spinner_cells.append((grid_line + r, c + 1))
            elif ch == "P":
                lv.pets.append(xz)
    if not lv.start:
        err(grid_line, 1, "the map has no player start \"S\"")

    # Straight runs: doors and lasers.
    seen = set()
    for r in range(SIZE):
        for c in range(SIZE):
            ch = grid[r][c]
            if (r, c) in seen or ch not in DOOR_CELLS and ch != "L":
                continue
            group, todo = [], [(r, c)]
            seen.add((r, c))
            while todo:
                cr, cc = todo.pop()
                group.append((cr, cc))
                for dr, dc in ((0, 1), (1, 0), (0, -1), (-1, 0)):
                    nr, nc = cr + dr, cc + dc
                    if at(nr, nc) == ch and (nr, nc) not in seen:
                        seen.add((nr, nc))
                        todo.append((nr, nc))
            rows = {g[0] for g in group}
            cols = {g[1] for g in group}
            what = "door" if ch in DOOR_CELLS else "laser"
            least, most = DOOR_RUN if ch in DOOR_CELLS else LASER_RUN
            if len(rows) > 1 and len(cols) > 1:
                err(grid_line + r, c + 1, "a %s is one straight row or column of \"%s\"" % (what, ch))
            if not least <= len(group) <= most:
                span = "%d" % least if least == most else "%d to %d" % (least, most)
                err(grid_line + r, c + 1, "a %s spans %s cells, this one %d" % (what, span, len(group)))
            (x0, z0), (x1, z1) = cell_centre(min(cols), min(rows)), cell_centre(max(cols), max(rows))
            x, z = (x0 + x1) / 2, (z0 + z1) / 2
            rotation = 90 if len(rows) > 1 else 0
            if ch in DOOR_CELLS:
                lv.doors.append((DOOR_CELLS[ch], x, z, rotation, grid_line + r, c + 1))
            else:
                lv.lasers.append((x, z, rotation, len(group)))

    lv.walls = wall_blocks(grid)

    # The legend.
    used_pads = set()
    used_points = {}
    referenced = set()
    wanderer_lines = []
    pad_digits = []
    while i < len(lines):
        raw = lines[i].rstrip("\r")
        n = i + 1
        i += 1
        s = raw.strip()
        if not s or s.startswith("//"):
            continue
        tokens = [(m.group(0), m.start() + 1) for m in re.finditer(r"\S+", raw)]
        word, wcol = tokens[0]
        args = tokens[1:]

        def point(tok):
            name, col = tok
            if not re.fullmatch(r"[a-z]", name):
                err(n, col, "\"%s\" is not a point letter (a to z)" % name)
            if name not in lv.points:
                err(n, col, "point \"%s\" is not on the map" % name)
            referenced.add(name)
            return lv.points[name]

        def claim(tok, owner):
            # A spot holds one thing that stands on it; waypoints may be shared.
            if tok[0] in used_points:
                err(n, tok[1], "point \"%s\" already holds %s" % (tok[0], used_points[tok[0]]))
            used_points[tok[0]] = owner

        def options(toks, allowed):
            out = {}
            for name, col in toks:
                key, eq, value = name.partition("=")
                if key not in allowed:
                    err(n, col, "unknown option \"%s\" for %s (%s)" % (key, word, ", ".join(allowed)))
                if key in out:
                    err(n, col, "option \"%s\" given twice" % key)
                flag = allowed[key] is None
                if flag and eq:
                    err(n, col, "option \"%s\" takes no value" % key)
                if not flag and not value:
                    err(n, col, "option \"%s\" needs a value (%s=...)" % (key, key))
                out[key] = (value, col + len(key) + 1)
            return out

        def enemy_options(opts, kind):
            e = {"difficulty": "Hard", "speed": 1.8, "task": False, "focus": False, "card": None,
                 "facing": FACINGS["south"]}
            if "facing" in opts:
                value, col = opts["facing"]
                if value not in FACINGS:
                    err(n, col, "unknown facing \"%s\" (%s)" % (value, ", ".join(FACINGS)))
                e["facing"] = FACINGS[value]
            if "difficulty" in opts:
                value, col = opts["difficulty"]
                if value not in DIFFICULTIES:
                    err(n, col, "unknown difficulty \"%s\" (%s)" % (value, ", ".join(DIFFICULTIES)))
                e["difficulty"] = value
            if "speed" in opts:
                value, col = opts["speed"]
                try:
                    e["speed"] = float(value)
                except ValueError:
                    e["speed"] = None
                if e["speed"] is None or not 0.2 <= e["speed"] <= 6:
                    err(n, col, "speed must be a number from 0.2 to 6")
            if "card" in opts:
                value, col = opts["card"]
                if value not in COLOURS:
                    err(n, col, "unknown card colour \"%s\" (%s)" % (value, ", ".join(COLOURS)))
                e["card"] = value
            e["task"] = "task" in opts
            e["focus"] = "focus" in opts
            e["kind"] = kind
            e["line"] = n
            return e

        split = next((k for k, t in enumerate(args) if "=" in t[0] or t[0] in ("task", "focus")), len(args))
        if word in ("guard", "drone"):
            if lv.bonus:
                err(n, wcol, "a bonus level holds wanderers only")
            names, rest = args[:split], args[split:]
            if not names:
                err(n, wcol + len(word), "a %s needs its route: one or more points" % word)
            route = [point(t) for t in names]
            claim(names[0], "the start of a " + word)
            for k, a in enumerate(route):
                b = route[(k + 1) % len(route)]
                hit = crossing(grid, a, b) if len(route) > 1 else None
                if hit:
                    tok = names[k]
                    err(n, tok[1], "the route from \"%s\" runs into a wall at row %d, column %d"
                        % (tok[0], hit[0] + 1, hit[1] + 1))
            opts = options(rest, {"difficulty": "", "speed": "", "task": None, "focus": None,
                                  "card": "", "facing": ""})
            if "facing" in opts and len(route) > 1:
                err(n, opts["facing"][1] - len("facing="), "facing is for a %s standing on one point" % word)
            e = enemy_options(opts, word)
            e["route"] = route
            lv.guards.append(e)
        elif word == "reserve":
            if lv.bonus:
                err(n, wcol, "a bonus level holds wanderers only")
            if split != 1:
                err(n, wcol + len(word), "a reserve stands on one point: reserve <point> [options]")
            claim(args[0], "a reserve")
            e = enemy_options(options(args[1:], {"difficulty": "", "speed": "", "focus": None, "facing": ""}),
                              "reserve")
            e["at"] = point(args[0])
            lv.reserves.append(e)
        elif word == "wanderer":
            if not lv.bonus:
                err(n, wcol, "wanderers belong to bonus levels (bonus: yes)")
            if not args:
                err(n, wcol + len(word), "wanderer needs one or more points")
            for t in args:
                claim(t, "a wanderer")
                lv.wanderers.append(point(t))
                wanderer_lines.append((n, t[1]))
        elif word == "teleport":
            opts = options([t for t in args if "=" in t[0]], {"colour": ""})
            names = [t for t in args if "=" not in t[0]]
            if len(names) < 2:
                err(n, wcol + len(word), "a teleport network links two or more pads")
            net = []
            for name, col in names:
                if not re.fullmatch(r"[1-9]", name):
                    err(n, col, "\"%s\" is not a pad digit (1 to 9)" % name)
                if name not in pads:
                    err(n, col, "pad \"%s\" is not on the map" % name)
                if name in used_pads:
                    err(n, col, "pad \"%s\" is already in a network" % name)
                used_pads.add(name)
                net.append(pads[name][0])
            pad_digits.append([t[0] for t in names])
            colour = "#7ef0ffff"
            if "colour" in opts:
                colour, col = opts["colour"]
                if not re.fullmatch(r"#[0-9a-fA-F]{8}", colour):
                    err(n, col, "colour is #rrggbbaa")
            lv.networks.append((net, colour))
        elif word == "pickup":
            if len(args) != 3:
                err(n, wcol, "pickup <point> <kind> <item>")
            claim(args[0], "a pickup")
            xz = point(args[0])
            kind, kcol = args[1]
            if kind not in PICKUP_KINDS:
                err(n, kcol, "unknown item kind \"%s\" (%s)" % (kind, ", ".join(PICKUP_KINDS)))
            item, icol = args[2]
            if items is not None and items.get(item) != kind:
                err(n, icol, "the catalogue has no %s named \"%s\"" % (kind, item))
            lv.pickups.append((kind, item, xz))
        else:
            err(n, wcol, "unknown entry \"%s\" (guard, drone, reserve, wanderer, teleport, pickup)" % word)

    for name, (line, col) in sorted(point_cells.items(), key=lambda p: p[1]):
        if name not in referenced:
            err(line, col, "point \"%s\" is used by nothing in the legend" % name)
    for d, (xz, line, col) in sorted(pads.items()):
        if d not in used_pads:
            err(line, col, "pad \"%s\" is in no teleport network" % d)
    carried = {e["card"] for e in lv.guards if e["card"]}
    for colour, x, z, rot, line, col in lv.doors:
        if colour not in carried:
            err(line, col, "a %s door with no %s card carrier in the level" % (colour, colour))
    if lv.enemy_count == 0:
        err(map_line, 1, "the level has no enemy")
    place_pad_exits(lv, grid, pads, err)
    check_reach(lv, grid, pads, pad_digits, wanderer_lines, err)
    check_start_unseen(lv, grid, err)
    check_spinners(lv, grid, spinner_cells, err)
    check_reserves(lv, grid, err)
    lv.doors = [d[:4] for d in lv.doors]
    return lv


def cell_of(xz):
    return (SIZE // 2 - int(xz[1]), int(xz[0]) + SIZE // 2)


def place_pad_exits(lv, grid, pads, err):
    """Each pad lets the player out on the first side (south, north, east,
    west) whose two cells are open floor: an exit in or behind a wall, a door
    or the level's edge would leave him stuck in it or in the wrong room."""
    for d, ((x, z), line, col) in sorted(pads.items()):
        r, c = cell_of((x, z))
        for side, dr, dc in PAD_EXIT_SIDES:
            cells = [(r + dr * k, c + dc * k) for k in (1, 2)]
            if all(0 <= cr < SIZE and 0 <= cc < SIZE and grid[cr][cc] not in "#O" and
                   grid[cr][cc] not in DOOR_CELLS for cr, cc in cells):
                lv.pad_exits[(x, z)] = (dc * PAD_EXIT, -dr * PAD_EXIT)
                break
        else:
            err(line, col, "pad \"%s\" has no room for its exit: it needs two open cells south, north, "
                           "east or west of it (no wall, door, spinner or edge)" % d)


def check_reach(lv, grid, pads, networks, wanderer_lines, err):
    """Every enemy can be reached from the start, walking, through the doors of
    the cards already taken and through the pads; a card is taken where its
    carrier starts. Hazards and spinners are timed, not walls."""
    cards = set()
    carriers = [(cell_of(e["route"][0]), e["card"]) for e in lv.guards if e["card"]]
    while True:
        reached = set()
        todo = [cell_of(lv.start)]
        while todo:
            r, c = todo.pop()
            if (r, c) in reached or not (0 <= r < SIZE and 0 <= c < SIZE):
                continue
            ch = grid[r][c]
            if ch == "#" or ch in DOOR_CELLS and DOOR_CELLS[ch] not in cards:
                continue
            reached.add((r, c))
            todo += [(r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)]
            if ch.isdigit():
                for net in networks:
                    if ch in net:
                        todo += [cell_of(pads[d][0]) for d in net]
        taken = {colour for cell, colour in carriers if cell in reached}
        if taken <= cards:
            break
        cards |= taken
    spots = [(cell_of(e["route"][0]), e["line"], "the %s" % e["kind"]) for e in lv.guards]
    spots += [(cell_of(e["at"]), e["line"], "the reserve") for e in lv.reserves]
    spots += [(cell_of(xz), line, "the wanderer") for xz, (line, _) in zip(lv.wanderers, wanderer_lines)]
    for cell, line, what in spots:
        if cell not in reached:
            err(line, 1, "%s cannot be reached from the start (walls, doors whose card is out of "
                         "reach, pads)" % what)


# The walking enemy's cone (templates/ennemie.json): it accepts what lies
# within its radius less one unit and half its angle either side.
CONE_REACH = 7 - 1
CONE_HALF_ANGLE = 70 / 2


def check_start_unseen(lv, grid, err):
    """No guard with a cone looks at the start when the level begins: the
    player would be lost before he could move."""
    import math
    sx, sz = lv.start
    for e in lv.guards + lv.reserves:
        if e["kind"] == "drone" or e["difficulty"] == "Basic":
            continue
        route = e["route"] if e["kind"] != "reserve" else [e["at"]]
        (ax, az) = route[0]
        if len(route) > 1:
            bx, bz = route[1]
        else:
            h = math.radians(e["facing"])
            bx, bz = ax + math.sin(h), az + math.cos(h)
        d = math.hypot(sx - ax, sz - az)
        off = math.degrees(abs((math.atan2(sx - ax, sz - az) - math.atan2(bx - ax, bz - az) + math.pi)
                               % (2 * math.pi) - math.pi))
        if d <= CONE_REACH and off <= CONE_HALF_ANGLE and crossing(grid, (ax, az), (sx, sz)) is None:
            err(e["line"], 1, "this %s sees the player's start as the level begins" % e["kind"])


def check_reserves(lv, grid, err):
    """A reserve walks straight to the waypoint of the route it takes over, and
    any route may be the one: every waypoint must be in a straight walk from
    its spot."""
    names = {xz: name for name, xz in lv.points.items()}
    for e in lv.reserves:
        for g in lv.guards:
            for p in g["route"]:
                hit = crossing(grid, e["at"], p)
                if hit:
                    err(e["line"], 1, "this reserve would walk into the wall at row %d, column %d on its "
                                      "way to point \"%s\"" % (hit[0] + 1, hit[1] + 1, names[p]))


# The spinner's bar (templates/spinner.json) is 4.2 units long, turning about
# its centre.
SPINNER_REACH = 2.1


def check_spinners(lv, grid, cells, err):
    """A spinner turns clear of walls and of the player's start."""
    import math
    for (x, z), (line, col) in zip(lv.spinners, cells):
        for r, row in enumerate(grid):
            for c, ch in enumerate(row):
                if ch != "#":
                    continue
                wx, wz = cell_centre(c, r)
                # Distance from the centre to the wall cell's square.
                dx, dz = max(abs(wx - x) - 0.5, 0), max(abs(wz - z) - 0.5, 0)
                if math.hypot(dx, dz) < SPINNER_REACH:
                    err(line, col, "the spinner's bar would sweep into the wall at row %d, column %d"
                        % (r + 1, c + 1))
        if math.hypot(lv.start[0] - x, lv.start[1] - z) < SPINNER_REACH + 0.5:
            err(line, col, "the spinner's bar would sweep over the player's start")


def crossing(grid, a, b):
    """The first wall cell the straight walk from a to b touches, or None."""
    (ax, az), (bx, bz) = a, b
    steps = int(max(abs(bx - ax), abs(bz - az)) * 4) + 1
    for k in range(steps + 1):
        x = ax + (bx - ax) * k / steps
        z = az + (bz - az) * k / steps
        col = int(round(x + SIZE // 2))
        row = int(round(SIZE // 2 - z))
        if 0 <= row < SIZE and 0 <= col < SIZE and grid[row][col] == "#":
            return (row, col)
    return None


def wall_blocks(grid):
    """The walls as few rectangles: runs east first, grown south while the run repeats."""
    used = [[False] * SIZE for _ in range(SIZE)]
    blocks = []
    for r in range(SIZE):
        for c in range(SIZE):
            if grid[r][c] != "#" or used[r][c]:
                continue
            w = 1
            while c + w < SIZE and grid[r][c + w] == "#" and not used[r][c + w]:
                w += 1
            h = 1
            while r + h < SIZE and all(grid[r + h][c + k] == "#" and not used[r + h][c + k]
                                       for k in range(w)):
                h += 1
            for dr in range(h):
                for k in range(w):
                    used[r + dr][c + k] = True
            x0, z0 = cell_centre(c, r)
            blocks.append((x0 + (w - 1) / 2, z0 - (h - 1) / 2, w, h))
    return blocks


def load_all(folder, items=None):
    """Every *.map of the folder, checked as a set: numbered 2, 3, ... without gaps."""
    names = sorted(f for f in os.listdir(folder) if f.endswith(".map"))
    levels = [parse_file(os.path.join(folder, f), items) for f in names]
    by_number = {}
    for lv in levels:
        if lv.number in by_number:
            raise MapError(lv.path, lv._level_line, 1, "level %d is also %s"
                           % (lv.number, by_number[lv.number].path))
        by_number[lv.number] = lv
        stem = os.path.splitext(os.path.basename(lv.path))[0]
        if not stem.isdigit() or int(stem) != lv.number:
            raise MapError(lv.path, lv._level_line, 1, "level %d is in a file not named %02d.map"
                           % (lv.number, lv.number))
    for k, number in enumerate(sorted(by_number)):
        if number != 2 + k:
            lv = by_number[number]
            raise MapError(lv.path, lv._level_line, 1, "level %d follows level %d: numbers run on without gaps from 2"
                           % (number, 1 + k))
    if by_number and by_number[2].bonus:
        raise MapError(by_number[2].path, 1, 1, "the first level is a normal level")
    return [by_number[k] for k in sorted(by_number)]


def catalogue_items(path):
    import json
    with open(path) as f:
        return {s["name"]: s["type"] for s in json.load(f)["allSkins"]}


if __name__ == "__main__":
    import sys
    try:
        for lv in load_all(sys.argv[1] if len(sys.argv) > 1 else "assets/levels"):
            print("%d %s%s: %d enemies" % (lv.number, lv.name, " (bonus)" if lv.bonus else "", lv.enemy_count))
    except MapError as e:
        sys.exit(str(e))
