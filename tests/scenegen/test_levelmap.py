# The level map reader: good maps give the level they describe, and every
# wrong map is refused with its file, line and column.
import os
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenegen"))

import levelmap  # noqa: E402
from levelmap import MapError, parse  # noqa: E402

OPEN = "." * 19
HEADER = "level: 7\nname: Test\nbonus: no\n\nmap:\n"   # the map's first row is line 6


def grid(rows=None):
    """A 19 x 19 open map with some rows replaced: {row: text}."""
    out = [OPEN] * 19
    for r, text in (rows or {}).items():
        out[r] = text
    return out


def make(rows=None, legend="guard a b", header=HEADER, start=(16, 9)):
    g = grid(rows)
    if start:
        r, c = start
        g[r] = g[r][:c] + "S" + g[r][c + 1:]
    if "a" not in "".join(g) and rows is None:
        g[2] = "..a.............b.."
    return header + "\n".join(g) + "\n\n" + legend + "\n"


ITEMS = {"Crown": "hat", "Disc2": "wap"}


class GoodMaps(unittest.TestCase):
    def test_a_map_gives_its_level(self):
        text = make({2: "..a.............b..",
                     6: "....##RR##.....LLL.",
                     9: ".1.....^.....O...2.",
                     11: ".....c......d......",
                     12: "...........3.......",
                     14: "..P.......p........",
                     0: ".r.....s..........."},
                    "guard a b difficulty=Meduim speed=1.4 task focus\n"
                    "drone c d difficulty=VeryHard card=red\n"
                    "reserve r difficulty=Basic\nreserve s\n"
                    "teleport 1 2 3 colour=#ff0000ff\n// a comment\npickup p hat Crown")
        lv = parse(text, "t.map", ITEMS)
        self.assertEqual((lv.number, lv.name, lv.bonus), (7, "Test", False))
        self.assertEqual(lv.start, (0, -7))
        self.assertEqual(lv.enemy_count, 4)
        a, c = lv.guards
        self.assertEqual(a["route"], [(-7, 7), (7, 7)])
        self.assertEqual((a["difficulty"], a["speed"], a["task"], a["focus"], a["card"]),
                         ("Meduim", 1.4, True, True, None))
        self.assertEqual((c["kind"], c["difficulty"], c["card"]), ("drone", "VeryHard", "red"))
        self.assertEqual([(r["at"], r["difficulty"]) for r in lv.reserves],
                         [((-8, 9), "Basic"), ((-2, 9), "Hard")])
        # A door is centred on its two cells; lasers scale by their cells.
        self.assertEqual(lv.doors, [("red", -2.5, 3, 0)])
        self.assertEqual(lv.lasers, [(7, 3, 0, 3)])
        self.assertEqual(lv.spikes, [(-2, 0)])
        self.assertEqual(lv.spinners, [(4, 0)])
        self.assertEqual(lv.pets, [(-7, -5)])
        self.assertEqual(lv.networks, [([(-8, 0), (8, 0), (2, -3)], "#ff0000ff")])
        self.assertEqual(lv.pickups, [("hat", "Crown", (1, -5))])

    def test_walls_become_few_blocks_covering_exactly_the_wall_cells(self):
        rows = {2: "..a.............b..", 4: "#####.......#######", 5: "#####..............", 10: ".........#.........",
                11: ".........#.........", 12: ".........#........."}
        lv = parse(make(rows), "t.map")
        cells = set()
        for x, z, sx, sz in lv.walls:
            for i in range(int(sx)):
                for j in range(int(sz)):
                    cells.add((x - (sx - 1) / 2 + i, z + (sz - 1) / 2 - j))
        expected = {levelmap.cell_centre(c, r) for r, row in rows.items()
                    for c, ch in enumerate(row) if ch == "#"}
        self.assertEqual(cells, expected)
        self.assertEqual(len(lv.walls), 3)   # the 5 x 2 block, the east run and the column

    def test_a_vertical_door_turns_and_a_bonus_level_holds_wanderers(self):
        lv = parse(make({3: ".........B.........", 4: ".........B.........", 2: "..a.............b.."},
                        "guard a card=blue\nguard b"), "t.map")
        self.assertEqual(lv.doors, [("blue", 0, 5.5, 90)])
        bonus = parse(make({2: "..a.............b.."}, "wanderer a b",
                           header=HEADER.replace("bonus: no", "bonus: yes")), "t.map")
        self.assertEqual((bonus.bonus, bonus.wanderers, bonus.enemy_count), (True, [(-7, 7), (7, 7)], 2))

    def test_one_that_stands_faces_south_unless_told(self):
        # Facing the start refuses the map; turned away, the same spot is fine.
        rows = {2: "..a.............b..", 12: ".........c........."}
        with self.assertRaises(MapError):
            parse(make(rows, "guard a b\nguard c"), "t.map")
        lv = parse(make(rows, "guard a b\nreserve c facing=north"), "t.map")
        self.assertEqual(lv.reserves[0]["facing"], 0)
        lv = parse(make(rows, "guard a b\nguard c facing=east"), "t.map")
        self.assertEqual(lv.guards[1]["facing"], 90)

    def test_windows_line_ends_are_read_alike(self):
        text = make()
        self.assertEqual(parse(text.replace("\n", "\r\n"), "t.map").guards[0]["route"],
                         parse(text, "t.map").guards[0]["route"])

    def test_the_shipped_maps_form_the_level_list(self):
        levels = levelmap.load_all(os.path.join(ROOT, "assets", "levels"),
                                   levelmap.catalogue_items(os.path.join(ROOT, "assets", "catalogue.json")))
        self.assertEqual([lv.number for lv in levels], list(range(2, 2 + len(levels))))
        self.assertGreaterEqual(sum(not lv.bonus for lv in levels), 25)
        self.assertGreaterEqual(sum(lv.bonus for lv in levels), 3)
        # Level numbers are build indices: one level scene entry per map, after
        # the first scene and the skin scene.
        import json
        with open(os.path.join(ROOT, "assets", "project.json")) as f:
            scenes = json.load(f)["scenes"]
        self.assertEqual(scenes[2:], ["scenes/level.json"] * len(levels))

    def test_a_door_opens_to_a_card_taken_past_a_pad(self):
        # The carrier stands in a room reached only by a pad; his card opens
        # the door to the last guard.
        lv = parse(make({0: ".a...#.............", 1: ".2...#.............", 2: "######.............",
                         4: "#######WW##########", 3: ".....b.............", 10: "........1.........."},
                        "guard a card=white\nguard b\nteleport 1 2"), "t.map")
        self.assertEqual(len(lv.guards), 2)

    def test_a_pad_lets_the_player_out_on_its_first_open_side(self):
        # South as the template has it, unless a wall, a door, a spinner or
        # the edge is there: the player would come out inside it or past it.
        cases = [
            ("open all round", {8: ".........1........."}, (0, -1.6)),
            ("a wall two cells south", {8: ".........1.........", 10: ".........#........."}, (0, 1.6)),
            ("a wall right south", {8: ".........1.........", 9: "........###........"}, (0, 1.6)),
            ("on the south edge", {18: ".....1............."}, (0, 1.6)),
            ("a door south", {8: ".........1.........", 10: "########RR........."}, (0, 1.6)),
            ("walls south and north", {6: ".........#.........", 8: ".........1.........",
                                       9: ".........#........."}, (1.6, 0)),
            ("walled but for the west", {6: ".........#.........", 8: ".........1#........",
                                         9: ".........#........."}, (-1.6, 0)),
        ]
        for what, rows, exit_offset in cases:
            with self.subTest(what):
                text = make(rows | {2: "..a.............b..", 4: "..2................"},
                            "guard a b card=red\nteleport 1 2")
                lv = parse(text, "t.map")
                pad = next(p for p in lv.networks[0][0] if p != (-7, 5))
                self.assertEqual(lv.pad_exits[pad], exit_offset)

    def test_the_shipped_levels_bring_in_every_mechanic_one_level_at_a_time(self):
        levels = levelmap.load_all(os.path.join(ROOT, "assets", "levels"))
        wanted = {"difficulty " + d for d in levelmap.DIFFICULTIES} | {
            "pauses", "reserves", "turns to the target", "drones", "pickups", "long reach",
            "pets", "lasers", "spikes", "spinners", "three-pad network", "bonus"} | {
            "%s door and carrier" % c for c in levelmap.COLOURS}
        seen = set()
        for lv in levels:
            here = mechanics(lv)
            new = here - seen
            with self.subTest(level=lv.number):
                self.assertLessEqual(len(new), 1, "level %d brings in %s at once" % (lv.number, sorted(new)))
            seen |= here
        self.assertEqual(wanted - seen, set())

    def test_the_shipped_level_scene_is_written_from_the_maps(self):
        # A map edited without regenerating the scene would ship the old level.
        import subprocess
        with open(os.path.join(ROOT, "assets", "scenes", "level.json")) as f:
            shipped = f.read()
        with tempfile.TemporaryDirectory() as d:
            outputs = []
            for flags in ([],):
                out = os.path.join(d, "level.json")
                subprocess.run([sys.executable, "level.py", out] + flags, check=True,
                               cwd=os.path.join(ROOT, "tools", "scenegen"), stdout=subprocess.DEVNULL)
                with open(out) as f:
                    outputs.append(f.read())
        self.assertTrue(shipped in outputs, "assets/scenes/level.json is not what tools/scenegen/level.py "
                        "writes: regenerate it (tools/scenegen/README.md)")


def mechanics(lv):
    """What a player meets in a level, by name."""
    m = set()
    for e in lv.guards + lv.reserves:
        m.add("difficulty " + e["difficulty"])
        m |= {"pauses"} if e["task"] else set()
        m |= {"turns to the target"} if e["focus"] else set()
        m |= {"drones"} if e["kind"] == "drone" else set()
    m |= {"reserves"} if lv.reserves else set()
    # A door comes with its carrier: the parser refuses one without the other.
    m |= {"%s door and carrier" % d[0] for d in lv.doors}
    m |= {"lasers"} if lv.lasers else set()
    m |= {"spikes"} if lv.spikes else set()
    m |= {"spinners"} if lv.spinners else set()
    m |= {"pets"} if lv.pets else set()
    m |= {"three-pad network"} if any(len(pads) >= 3 for pads, _ in lv.networks) else set()
    m |= {"long reach" if kind == "wap" else "pickups" for kind, _, _ in lv.pickups}
    m |= {"bonus"} if lv.bonus else set()
    return m


# (what is wrong, map text, line, column, words of the reason)
def bad_cases():
    B = HEADER.replace("bonus: no", "bonus: yes")
    row2 = {2: "..a.............b.."}
    return [
        ("unknown header key", "level: 7\ncolour: red\n", 2, 1, "unknown header key"),
        ("level below 2", "level: 1\n", 1, 8, "at least 2"),
        ("bonus not yes or no", "level: 7\nname: x\nbonus: maybe\nmap:\n", 3, 8, "bonus must be"),
        ("no map line", "level: 7\nname: x\nbonus: no\n", 4, 1, "no \"map:\""),
        ("header lacks the name", "level: 7\nbonus: no\nmap:\n" + "\n".join(grid()), 3, 1, "lacks \"name:\""),
        ("short row", make({3: "......"}), 9, 7, "6 characters long"),
        ("long row", make({3: OPEN + ".."}), 9, 20, "longer than 19"),
        ("too few rows", HEADER + "\n".join(grid()[:5]), 10, 1, "5 rows"),
        ("unknown character", make({3: "....X.............."}), 9, 5, "unknown map character 'X'"),
        ("no start", make(row2, start=None), 6, 1, "no player start"),
        ("two starts", make({3: "S.................."} | row2), 22, 10, "second player start"),
        ("point twice", make({2: "..a.............a.."}, "guard a"), 8, 17, "marked twice"),
        ("door of one cell", make({5: "........R.........."} | row2, "guard a b card=red"), 11, 9,
         "spans 2 cells, this one 1"),
        ("bent door", make({5: "........RR.........", 6: ".........R........."} | row2,
                           "guard a b card=red"), 11, 9, "straight row or column"),
        ("laser too long", make({5: "LLLLLLL............"} | row2), 11, 1, "2 to 6 cells"),
        ("door without its carrier", make({5: "........WW........."} | row2), 11, 9,
         "no white card carrier"),
        ("pad in no network", make({5: "..1................"} | row2), 11, 3, "in no teleport network"),
        ("pad twice", make({5: "..1....1..........."} | row2), 11, 8, "marked twice"),
        ("unused point", make({2: "..a.....z.......b.."}), 8, 9, "used by nothing"),
        ("unknown legend word", make(legend="guard a b\npatrol a"), 27, 1, "unknown entry \"patrol\""),
        ("point not on the map", make(legend="guard a q"), 26, 9, "point \"q\" is not on the map"),
        ("guard without a route", make(legend="guard"), 26, 6, "needs its route"),
        ("unknown difficulty", make(legend="guard a b difficulty=Easy"), 26, 22, "unknown difficulty"),
        ("speed not a number", make(legend="guard a b speed=fast"), 26, 17, "speed must be"),
        ("unknown card colour", make(legend="guard a b card=green"), 26, 16, "unknown card colour"),
        ("unknown option", make(legend="guard a b colour=red"), 26, 11, "unknown option \"colour\""),
        ("flag with a value", make(legend="guard a b task=yes"), 26, 11, "takes no value"),
        ("option twice", make(legend="guard a b task task"), 26, 16, "given twice"),
        ("route through a wall", make({2: "..a..............b.", 8: "..c................",
                                       5: "#######...........#"}, "guard a c\nguard b"),
         26, 7, "runs into a wall at row 6, column 3"),
        ("two enemies on one spot", make(legend="guard a b\nguard a"), 27, 7, "already holds"),
        ("reserve on two points", make(legend="guard a\nreserve b a"), 27, 8, "one point"),
        ("wanderer in a normal level", make(legend="guard a\nwanderer b"), 27, 1, "bonus levels"),
        ("guard in a bonus level", make(row2, "guard a b", header=B), 26, 1, "wanderers only"),
        ("network of one pad", make({5: "..1................"} | row2, "guard a b\nteleport 1"), 27, 9,
         "two or more pads"),
        ("pad in two networks", make({5: "..1....2..........."} | row2, "guard a b\nteleport 1 2\nteleport 2 1"),
         28, 10, "already in a network"),
        ("bad pad colour", make({5: "..1....2..........."} | row2, "guard a b\nteleport 1 2 colour=red"),
         27, 21, "#rrggbbaa"),
        ("pickup of an item not in the catalogue", make({5: "..p................"} | row2,
                                                        "guard a b\npickup p hat Crown2"), 27, 14,
         "no hat named \"Crown2\""),
        ("pickup of the wrong kind", make({5: "..p................"} | row2,
                                          "guard a b\npickup p glasse Crown"), 27, 17, "no glasse"),
        ("level without enemies", make({2: OPEN}, ""), 5, 1, "no enemy"),
        ("guard walled in", make({0: "...#...............", 1: ".a.#...............", 2: "####.........b....."},
                                 "guard b\nguard a"), 27, 1, "cannot be reached"),
        ("carrier behind his own door", make({0: "...#...............", 1: ".a.#...............",
                                              2: "##RR.........b....."}, "guard b\nguard a card=red"),
         27, 1, "the guard cannot be reached"),
        ("guard looking at the start", make({2: "..a.............b..", 12: ".........c........."},
                                            "guard a b\nguard c difficulty=None"), 27, 1,
         "sees the player's start"),
        ("spinner against a wall", make({5: ".........#.........", 7: ".........O........."} | row2), 13, 10,
         "sweep into the wall at row 6, column 10"),
        ("spinner over the start", make({15: ".........O........."} | row2), 21, 10,
         "sweep over the player's start"),
        ("reserve walled off from a route", make({0: "r..................", 1: "#####.............."} | row2,
                                                  "guard a b\nreserve r"), 27, 1,
         "walk into the wall at row 2, column 2 on its way to point \"a\""),
        ("facing on a walking guard", make(legend="guard a b facing=north"), 26, 11, "standing on one point"),
        ("unknown facing", make(legend="guard a\nreserve b facing=up"), 27, 18, "unknown facing"),
        ("pad boxed in", make({0: "...#...............", 1: ".1.#...............", 2: "...#...............",
                               3: "####...............", 5: "..a...2.......b...."},
                              "guard a b\nteleport 1 2"), 7, 2, "pad \"1\" has no room for its exit"),
        ("pad between a wall and a door", make({4: "...#...............", 5: "..#1#..2...........",
                                                6: "...RR.............."} | row2,
                                               "guard a b card=red\nteleport 1 2"), 11, 4,
         "two open cells south, north, east or west"),
        ("not UTF-8", b"level: 7\nname: \xff\n", 2, 7, "not UTF-8"),
    ]


class BadMaps(unittest.TestCase):
    def test_every_wrong_map_names_file_line_and_column(self):
        with tempfile.TemporaryDirectory() as d:
            for what, text, line, col, words in bad_cases():
                with self.subTest(what):
                    path = os.path.join(d, "07.map")
                    with open(path, "wb") as f:
                        f.write(text if isinstance(text, bytes) else text.encode())
                    with self.assertRaises(MapError) as cm:
                        levelmap.parse_file(path, ITEMS)
                    self.assertEqual((cm.exception.line, cm.exception.col), (line, col), str(cm.exception))
                    self.assertIn(words, cm.exception.reason)
                    self.assertTrue(str(cm.exception).startswith("%s:%d:%d: " % (path, line, col)))

    def test_the_set_of_maps_is_numbered_from_2_without_gaps_in_files_of_their_number(self):
        good = make()
        cases = [
            ("a gap", {"02.map": good.replace("level: 7", "level: 2"),
                       "04.map": good.replace("level: 7", "level: 4")}, "04.map", "follows level 2"),
            ("a level twice", {"02.map": good.replace("level: 7", "level: 2"),
                               "03.map": good.replace("level: 7", "level: 3"),
                               "04.map": good.replace("level: 7", "level: 3")}, "04.map",
             "level 3 is also"),
            ("a misnamed file", {"02.map": good.replace("level: 7", "level: 2"),
                                 "05.map": good.replace("level: 7", "level: 3")}, "05.map",
             "not named 03.map"),
            ("a bonus first level", {"02.map": make({2: "..a.............b.."}, "wanderer a b",
                                                    header=HEADER.replace("bonus: no", "bonus: yes")
                                                    .replace("level: 7", "level: 2"))},
             "02.map", "first level is a normal level"),
        ]
        for what, files, culprit, words in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                for name, text in files.items():
                    with open(os.path.join(d, name), "w") as f:
                        f.write(text)
                with self.assertRaises(MapError) as cm:
                    levelmap.load_all(d)
                self.assertEqual(os.path.basename(cm.exception.path), culprit)
                self.assertIn(words, cm.exception.reason)


if __name__ == "__main__":
    unittest.main()
