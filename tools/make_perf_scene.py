#!/usr/bin/env python3
"""Writes assets/scenes/perf_crowd.json, the drawing benchmark scene of
docs/performance.md: 30 characters (the player and 29 enemies with vision
cones) and 200 wall pieces on a tiled floor, all in front of the camera, so
culling does not hide the cost. With --enemies it writes
assets/scenes/perf_enemies.json instead: the same floor and walls with the
player and 30 real enemies walking their beats, their cones built and
searching every frame once the scene's play button (MainMenu.SatrtGame) is
pressed. Not in the build list; see docs/performance.md for how to run them.

    python3 tools/make_perf_scene.py [--enemies] [OUTPUT_FILE]
"""

import json
import os
import random
import sys


def compact(v, indent=0):
    """JSON with short values on one line, so the file stays readable."""
    one = json.dumps(v, separators=(", ", ": "))
    if len(one) + indent <= 96 or not isinstance(v, (dict, list)):
        return one
    pad = " " * (indent + 2)
    if isinstance(v, list):
        body = ",\n".join(pad + compact(x, indent + 2) for x in v)
        return "[\n" + body + "\n" + " " * indent + "]"
    body = ",\n".join(pad + json.dumps(k) + ": " + compact(x, indent + 2) for k, x in v.items())
    return "{\n" + body + "\n" + " " * indent + "}"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = [a for a in sys.argv[1:] if a != "--enemies"]
    live = len(args) < len(sys.argv) - 1
    name = "perf_enemies.json" if live else "perf_crowd.json"
    out = args[0] if args else os.path.join(root, "assets", "scenes", name)
    rng = random.Random(7)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 19, -6], "rotation": [60, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": "#1b2233"}]},
    ]
    tiles = []
    for ix, x in enumerate(range(-7, 8, 2)):
        for iz, z in enumerate(range(-1, 30, 2)):
            t = {"template": "templates/floor_tile.json", "name": f"Tile{ix}_{iz}", "position": [x, 0, z]}
            if (ix + iz) % 2:
                t["overrides"] = {"Slab:MeshRenderer": {"materials": ["floor_alt"]}}
            tiles.append(t)
    objects.append({"name": "Floor", "static": True, "children": tiles})

    # 200 wall pieces: short runs on a grid of cells, leaving lanes between them.
    walls, cells = [], set()
    while len(walls) < 200:
        x, z = rng.randint(-7, 7), rng.randint(0, 28)
        if (x, z) in cells or x % 3 == 0:
            continue
        cells.add((x, z))
        walls.append({"template": "templates/wall.json", "name": f"Wall{len(walls)}",
                      "position": [x, 0, z]})
    objects.append({"name": "Walls", "static": True, "children": walls})

    free = [(x, z) for x in range(-6, 7, 3) for z in range(1, 28, 2)]
    rng.shuffle(free)
    objects.append({"template": "templates/player.json", "name": "Player",
                    "position": [free[0][0], 0, free[0][1]]})
    if live:
        objects += live_enemies(free[1:31], cells, rng)
        with open(out, "w") as f:
            f.write(compact({"objects": objects}) + "\n")
        print(f"{out}: {len(walls)} walls, 30 enemies and the player, {len(tiles)} floor tiles")
        return
    for i in range(29):
        x, z = free[i + 1]
        objects.append({
            "template": "templates/ennemie.json", "name": f"Ennemie{i}", "position": [x, 0, z],
            "rotation": [0, rng.randint(0, 359), 0],
            "children": [{"name": "VisionCone", "position": [0, 0.02, 0], "scale": [3, 1, 3],
                          "components": [{"type": "MeshFilter", "mesh": "fan"},
                                         {"type": "MeshRenderer", "materials": ["vision_cone"]}]}]})
    with open(out, "w") as f:
        f.write(compact({"objects": objects}) + "\n")
    print(f"{out}: {len(walls)} walls, 30 characters, {len(tiles)} floor tiles")


def live_enemies(spots, walls, rng):
    """Enemies on two-point beats along their free lane, the route hand-over,
    and a play button that starts them."""
    enemies, routes, pathes = [], [], []
    for i, (x, z) in enumerate(spots):
        beat = [(x, z), (x, z + 1)] if (x, z + 1) not in walls and z < 28 else [(x, z), (x, z - 1)]
        points = [{"name": f"P{j + 1}", "position": [px, 0, pz]} for j, (px, pz) in enumerate(beat)]
        routes.append({"name": f"Route{i}", "children": points})
        pathes.append({"idEnnemie": i + 1, "isAlive": True,
                       "Points": [f"Routes/Route{i}/P{j + 1}" for j in range(len(beat))]})
        enemies.append({
            "template": "templates/ennemie.json", "name": f"Ennemie{i}", "position": [x, 0, z],
            "rotation": [0, rng.randint(0, 359), 0],
            "overrides": {":EnnemiePatrol": {"EnnemieId": i + 1, "speed": 1.2}}})
    paths = {"name": "Paths", "components": [
        {"type": "PathController", "pathes": pathes,
         "ennemeis": [f"Ennemie{i}" for i in range(len(spots))]}]}
    start = {"name": "Start", "components": [{"type": "Canvas"}, {"type": "MainMenu"}], "children": [
        {"template": "scenes/parts/button.json", "name": "Play",
         "overrides": {":UiRect": {"sizeDelta": [200, 80]},
                       ":Button": {"onClick": [{"target": "Start:MainMenu", "method": "SatrtGame"}]}}}]}
    return enemies + [{"name": "Routes", "children": routes}, paths, start]


if __name__ == "__main__":
    main()
