# The level scene: every level record with its map and its enemies, the
# level manager, the game controller with its screens, the player with his
# action buttons and the camera. Every build index from 2 on loads this same file.
import os
import sys
from ui import *
from levelmap import PAD_EXIT, MapError, catalogue_items, load_all
import skin_screens
import framing
import level_pieces

out = sys.argv[1]
# Every level comes from its map in assets/levels/ (see levelmap.py).
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
try:
    LEVELS = load_all(os.path.join(ROOT, "assets", "levels"),
                      catalogue_items(os.path.join(ROOT, "assets", "catalogue.json")))
except MapError as e:
    sys.exit(str(e))
HALF = 10  # the border walls enclose 20 x 20 units around the map's 19 x 19 cells


def floor_tiles():
    """4 x 4 tiles of 5 x 5 units, alternating shades."""
    tiles = []
    for i in range(4):
        for j in range(4):
            o = {"template": "templates/floor_tile.json", "name": "Tile%d_%d" % (i, j),
                 "position": [-7.5 + 5 * i, 0, -7.5 + 5 * j], "scale": [2.5, 1, 2.5]}
            if (i + j) % 2:
                o["overrides"] = {"Slab:MeshRenderer": {"materials": ["floor_alt"]}}
            tiles.append(o)
    return tiles


def num(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def at(x, z):
    return [num(x), 0, num(z)]


def level_object(lv):
    path = "Levels/Level%d" % lv.number
    children = [obj("Floor", [], floor_tiles()), obj("Start", position=at(*lv.start))]
    border = [(0, HALF, 2 * HALF, 0.5), (0, -HALF, 2 * HALF, 0.5), (HALF, 0, 0.5, 2 * HALF),
              (-HALF, 0, 0.5, 2 * HALF)]
    for i, (x, z, sx, sz) in enumerate(border + lv.walls):
        children.append({"template": "templates/wall.json", "name": "Wall%d" % (i + 1),
                         "position": at(x, z), "scale": [num(sx), 1, num(sz)]})
    children += enemy_placement(path, lv)
    children += level_objects(path, lv)
    if lv.bonus:
        children.append(navigation_floor())
    children.append(overview_camera(lv))
    return obj("Level%d" % lv.number, [], children, active=False)


def overview_camera(lv):
    """Before play the player sees the whole level: every enemy and hazard."""
    eye, pitch, _ = framing.overview(framing.content_points(lv), HALF)
    return obj("Overview", [{"type": "VirtualCamera", "priority": 20, "fieldOfView": framing.FOV},
                            {"type": "OverviewCamera"}],
               position=[num(eye[0]), num(eye[1]), num(eye[2])], rotation=[pitch, 0, 0])


def facing(a, b):
    """The heading (degrees about y) from a towards b; south when they are one spot."""
    import math
    if a == b:
        return 180
    return num(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360)


def enemies_in_order(lv):
    """(name, template, position, heading, description) of every enemy, guards and
    drones first (their number is their route's), then reserves, then wanderers."""
    out = []
    for i, e in enumerate(lv.guards):
        route = e["route"]
        heading = facing(route[0], route[1]) if len(route) > 1 else e["facing"]
        out.append(("Ennemie%d" % (i + 1), "drone" if e["kind"] == "drone" else "ennemie",
                    route[0], heading, e))
    for k, e in enumerate(lv.reserves):
        out.append(("Ennemie%d" % (len(out) + 1), "ennemie", e["at"], e["facing"], e))
    for xz in lv.wanderers:
        out.append(("Ennemie%d" % (len(out) + 1), "ennemie_bonus", xz, 180, None))
    return out


def carrier(o, e):
    """A guard carrying a key card: the card over his head, the card's event on his death."""
    if e and e.get("card"):
        o.setdefault("components", []).append({"type": "EnnemieCard", "cardtype": e["card"]})
        o["children"] = [{"template": "templates/carrier_card_%s.json" % e["card"], "name": "Card"}]
    return o


# --- Enemies, their routes and their corpses ---

ENEMY_COLOURS = [[0.87, 0.29, 0.24, 1], [0.61, 0.27, 0.72, 1], [0.91, 0.49, 0.13, 1],
                 [0.75, 0.16, 0.38, 1], [0.35, 0.31, 0.75, 1]]
BONUS_COLOUR = [0.95, 0.72, 0.2, 1]


def enemy_placement(path, lv):
    """Enemies on their routes, the route hand-over to the reserves and the corpse pool."""
    kids, routes = [], []
    reserve_id = 0
    for i, (name, template, (x, z), heading, e) in enumerate(enemies_in_order(lv)):
        o = {"template": "templates/%s.json" % template, "name": name,
             "position": at(x, z), "rotation": [0, heading, 0]}
        if template == "ennemie_bonus":
            o["overrides"] = {":EnnemeieBonuse": {"MaterialColor": BONUS_COLOUR}}
            kids.append(o)
            continue
        if e["kind"] == "reserve":
            reserve_id -= 1
            ident = reserve_id
        else:
            ident = i + 1
            routes.append(obj("Route%d" % ident, [], [obj("P%d" % (j + 1), position=at(px, pz))
                                                        for j, (px, pz) in enumerate(e["route"])]))
        patrol = {"EnnemieId": ident, "MaterialColor": ENEMY_COLOURS[i % len(ENEMY_COLOURS)],
                  "enemyDiffuclty": e["difficulty"], "speed": e["speed"]}
        if e["task"]:
            patrol["IsTask"] = True
        if e["focus"]:
            patrol["focuseToPlayer"] = True
        o["overrides"] = {":EnnemiePatrol": patrol}
        kids.append(carrier(o, e))
    if routes:
        pathes = [{"idEnnemie": k + 1, "isAlive": True,
                   "Points": ["%s/Routes/Route%d/P%d" % (path, k + 1, j + 1)
                              for j in range(len(r["children"]))]}
                  for k, r in enumerate(routes)]
        walkers = [path + "/" + name for name, template, _, _, _ in enemies_in_order(lv)
                   if template != "ennemie_bonus"]
        kids += [obj("Routes", [], routes),
                 obj("Paths", [{"type": "PathController", "pathes": pathes, "ennemeis": walkers}])]
    return kids + [corpse_pool(path, lv.enemy_count)]


def level_objects(path, lv):
    """Doors, hazards, pads, spinners and pets of the map."""
    kids = []
    for k, (colour, x, z, rotation) in enumerate(lv.doors):
        kids.append({"template": "templates/key_door_%s.json" % colour, "name": "Door%d" % (k + 1),
                     "position": at(x, z), "rotation": [0, rotation, 0]})
    for k, (x, z, rotation, cells) in enumerate(lv.lasers):
        # The template's beam is four units long.
        kids.append({"template": "templates/laser.json", "name": "Laser%d" % (k + 1),
                     "position": at(x, z), "rotation": [0, rotation, 0], "scale": [num(cells / 4), 1, 1]})
    for k, (x, z) in enumerate(lv.spikes):
        kids.append({"template": "templates/spike_trap.json", "name": "Spikes%d" % (k + 1),
                     "position": at(x, z), "scale": [0.55, 1, 0.55]})
    pad = 0
    for g, (pads, colour) in enumerate(lv.networks):
        names = ["Pad%d" % (pad + j + 1) for j in range(len(pads))]
        for j, (x, z) in enumerate(pads):
            overrides = {":TeleportSystem": {"nextTeleport": path + "/" + names[(j + 1) % len(pads)],
                                             "backTeleport": path + "/" + names[j - 1]}}
            # The template lets the player out south of the pad; the reader
            # chose another side where that one is walled.
            dx, dz = lv.pad_exits[(x, z)]
            if (dx, dz) != (0, -PAD_EXIT):
                overrides["Exit"] = {"position": [num(dx), 0, num(dz)]}
            kids.append({"template": "templates/teleport_pad.json", "name": names[j], "position": at(x, z),
                         "overrides": overrides})
        kids.append(obj("PadNetwork%d" % (g + 1), [{"type": "TeleportGroupe", "color": colour,
                                                    "meshRenderer": [path + "/" + n + "/Ring" for n in names]}]))
        pad += len(pads)
    for k, (x, z) in enumerate(lv.spinners):
        kids.append({"template": "templates/spinner.json", "name": "Spinner%d" % (k + 1), "position": at(x, z)})
    for k, (x, z) in enumerate(lv.pets):
        kids.append({"template": "templates/pet.json", "name": "Pet%d" % (k + 1), "position": at(x, z),
                     "overrides": {":FollowPlayer": {"target": "Player"}}})
    return kids


def corpse_pool(path, n):
    """One corpse for every enemy that can die in the level."""
    corpses = [{"template": "templates/ennemie_corpse.json", "name": "Corpse%d" % (i + 1)}
               for i in range(n)]
    pool = [{"ennemy": "%s/Deaths/Corpse%d" % (path, i + 1),
             "deadEvent": "%s/Deaths/Corpse%d" % (path, i + 1), "statut": False} for i in range(n)]
    return obj("Deaths", [{"type": "EnnemieDeathController", "ennemyDeaths": pool}], corpses)


def navigation_floor():
    """The wanderers' floor, in their level: switched on with the level, it has the
    mesh baked again with that level's walls live."""
    return obj("Navigation", [{"type": "NavMeshSurface",
                               "floors": [{"center": [0, 0, 0], "size": [2 * HALF - 1, 2 * HALF - 1]}]}])


def record(number, n, bonus):
    path = "Levels/Level%d" % number
    return {"PlayerPos": path + "/Start", "LevelIndex": number, "LevelObj": path, "NbEnnemy": n,
            "IsBonuceLevel": bonus}


# --- The game controller's screens ---

GC = "GameControl/Canvas"
DIM = "#0b1320d9"


def hud():
    cards = []
    for i, (colour, tint) in enumerate([("red", "#e74c3cff"), ("blue", "#3498dbff"),
                                        ("white", "#ecf0f1ff")]):
        cards.append(obj("Card_" + colour, [rect((0, 1), (40 + 56 * i, -130), (44, 60)),
                                             image(tint, raycast=False)], active=False))
    return obj("Hud", [stretch()], [
        obj("TopBar", [rect((0, 1), (0, -45), (0, 90), (1, 1)), image("#151c26ff", raycast=False)], [
            obj("KillIcon", [rect((0, 0.5), (40, 0), (52, 52)),
                             image("#ffffffff", raycast=False, sprite="kill")]),
            label("Kills", "0", 40, rect((0, 0.5), (105, 0), (60, 70)), align="MiddleRight"),
            label("AllEnnemies", "/0", 40, rect((0, 0.5), (175, 0), (80, 70)), "#ffffffb3",
                  align="MiddleLeft"),
            label("LevelText", "Level 0", 36, rect((0.5, 0.5), (0, 0), (260, 70))),
        ]),
        obj("Cards", [stretch()], cards),
        # On a dark band of its own: the floors under it are light and dark.
        obj("CardRequired", [rect((0.5, 0.5), (0, -100), (400, 64)),
                             image("#0b1320d9", raycast=False, sprite="panel", imageType="Sliced")],
            [label("Text", "A key card is needed", 30, stretch(), "#f5c542ff")], active=False),
        obj("Joystick", [rect((0, 0), (0, 210), (0, 420), (1, 0)), image("#00000000"),
                         {"type": "Joystick", "background": GC + "/Hud/Joystick/Ring",
                          "handle": GC + "/Hud/Joystick/Ring/Knob", "radius": 90}], [
            obj("Ring", [rect(size=(180, 180)), image("#ffffff66", raycast=False, sprite="ring")], [
                obj("Knob", [rect(size=(80, 80)), image("#ffffffb3", raycast=False, sprite="circle")]),
            ]),
        ]),
        player_actions(),
    ], active=False)


def timer():
    return obj("Timer", [rect((0.5, 1), (0, -190), (300, 56)), image("#f39c12cc", raycast=False)], [
        label("Text", "BONUS LEVEL", 30, stretch()),
    ], active=False)


def start_screen():
    return obj("StartScreen", [stretch(), image(DIM),
                               {"type": "MainMenu", "CoinsText": GC + "/StartScreen/Coins/Value",
                                "LevelText": GC + "/StartScreen/LevelText",
                                "gameControl": "GameControl"}], [
        obj("Coins", [rect((1, 1), (-110, -50), (190, 60)), image("#00000066", raycast=False)], [
            obj("Icon", [rect((0, 0.5), (30, 0), (40, 40)), image("#ffffffff", raycast=False, sprite="coin")]),
            label("Value", "0", 34, rect((0, 0.5), (110, 0), (110, 56)), align="MiddleLeft"),
        ]),
        label("Title", "SIGHTLINE", 64, rect((0.5, 0.5), (0, 300), (520, 100)), "#f5c542ff"),
        label("LevelText", "Level 0", 52, rect((0.5, 0.5), (0, 160), (420, 80))),
        button("Play", "PLAY", [call("GameControl/Canvas/StartScreen:MainMenu", "SatrtGame")],
               rect((0.5, 0.5), (0, -60), (380, 130)), color="#27ae60ff", caption_size=56),
        button("Skins", "Skins", [call("GameControl/Canvas/StartScreen:MainMenu", "LoadSkinScene")],
               rect((0.5, 0.5), (0, -220), (260, 90)), color="#2e86deff", caption_size=36),
        # From the bottom's middle, as the wheel's button: on a wide window both
        # stay either side of the play column instead of in the far corners.
        button("NoAds", "No ads", [call("GameControl/Canvas/StartScreen/NoAds:NoAdsButton", "ShowInter")],
               rect((0.5, 0), (-140, 110), (200, 80)), color="#7f8c8dff", caption_size=28,
               extra_components=[{"type": "NoAdsButton"}]),
    ])


def sound(clip, volume=0.8):
    """A sound that plays once each time its object is switched on."""
    return {"type": "AudioSource", "clip": clip, "volume": volume, "playOnAwake": True}


def win_panel():
    return obj("WinPanel", [stretch(), image(DIM), sound("win")], [
        panel("Card", rect(size=(500, 700)), "#1e2a3aff"),
        label("Title", "LEVEL COMPLETE", 46, rect((0.5, 0.5), (0, 280), (520, 80)), "#f5c542ff"),
        # The big number is the coins still to count (0 until the count runs);
        # beside it, what the win paid.
        label("CoinsLabel", "Coins left to count", 28, rect((0.5, 0.5), (0, 200), (400, 44)),
              "#c8d1dcff"),
        label("CoinsWin", "0", 72, rect((0.5, 0.5), (0, 130), (200, 96))),
        label("WinCoins", "of 0", 30, rect((0.5, 0.5), (165, 130), (130, 50)), "#f5c542ff",
              align="MiddleLeft"),
        label("TotalLabel", "Total", 28, rect((0.5, 0.5), (-70, 50), (140, 44)), "#c8d1dcff",
              align="MiddleRight"),
        obj("CoinIcon", [rect((0.5, 0.5), (25, 50), (40, 40)),
                         image("#ffffffff", raycast=False, sprite="coin")]),
        label("AllCoins", "0", 36, rect((0.5, 0.5), (125, 50), (140, 50)), align="MiddleLeft"),
        button("Bonus", None, [call("GameControl", "GetBonuse")],
               rect((0.5, 0.5), (0, -90), (380, 130)), color="#f39c12ff", children=[
                   label("Amount", "+150", 48, rect((0.5, 0.5), (0, 16), (360, 64))),
                   label("Hint", "bonus coins: watch a video", 24,
                         rect((0.5, 0.5), (0, -36), (360, 36))),
               ]),
        label("GreatJob", "Great job!", 56, rect((0.5, 0.5), (0, -90), (420, 90)), "#2ecc71ff",
              active=False),
        button("Next", "Next level", [call("GameControl", "ContiniueWithoutBonuseReward", "next"),
                                      call("GameControl", "LoadScene")],
               rect((0.5, 0.5), (0, -260), (380, 110)), color="#27ae60ff", caption_size=42),
    ], active=False)


def loose_panel():
    return obj("LoosePanel", [stretch(), image("#2b0b0be6"), sound("loss")], [
        # Tall enough to hold the skip button that loose_panel_skip adds below Retry.
        panel("Card", rect((0.5, 0.5), (0, 20), (500, 640)), "#3a1414ff"),
        label("Title", "SPOTTED!", 64, rect((0.5, 0.5), (0, 220), (520, 100)), "#e74c3cff"),
        label("Subtitle", "Level failed", 32, rect((0.5, 0.5), (0, 140), (400, 50)), "#c8d1dcff"),
        button("Retry", "Retry", [call("GameControl", "RestartScene")],
               rect((0.5, 0.5), (0, -60), (380, 130)), color="#27ae60ff", caption_size=52),
    ], active=False)


def game_control():
    W = GC + "/WinPanel"
    H = GC + "/Hud"
    return obj("GameControl", [{
        "type": "GameControl", "TmeRcanvas": GC + "/Timer",
        "EnnemieDieText": H + "/TopBar/Kills", "AllennemieText": H + "/TopBar/AllEnnemies",
        "WinPanel": W, "LoosePanel": GC + "/LoosePanel", "CoinsWinText": W + "/CoinsWin",
        "AllCoinsText": W + "/AllCoins", "WinCoinsText": W + "/WinCoins",
        "LevelTextIndex": H + "/TopBar/LevelText",
        "AllCanvas": H, "JoysticsObject": H + "/Joystick", "Player": "Player",
        "cardImages": [{"Card": H + "/Cards/Card_" + c, "cardType": c} for c in ("red", "blue", "white")],
        "TextRequired": H + "/CardRequired", "CoinsBonusText": W + "/Bonus/Amount",
        "AddBonuse": W + "/Bonus", "levelManager": "LevelManager",
        "BGspecialProgress": GC + "/BGspecialProgress", "GreatJobText": W + "/GreatJob"}], [
        obj("Canvas", [canvas(2), stretch()], [
            hud(),
            timer(),
            start_screen(),
            win_panel(),
            loose_panel(),
            obj("BGspecialProgress", [stretch()], active=False),
        ]),
        loss_cause(),
    ], active=False)


def loss_cause():
    """Names on the loss panel what ended the level: the loss itself carries no cause."""
    return obj("LossCause", [{"type": "LossCause", "Title": GC + "/LoosePanel/Title",
                              "Subtitle": GC + "/LoosePanel/Subtitle"}])


# --- Rewards, settings and pause (kept apart from the screens above) ---

SS = GC + "/StartScreen"
WS = SS + "/WheelScreen"
PRIZES = [200, 400, 600, 500, 600, 300, 800, 1200]
SEGMENT_TINTS = ["#e74c3cff", "#3498dbff", "#2ecc71ff", "#9b59b6ff", "#f39c12ff", "#1abc9cff",
                 "#e67e22ff", "#f1c40fff"]


def find(o, name):
    for c in o.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(name)


def wheel_screen():
    """The lucky wheel: segments around the centre in prize order, the pointer on top."""
    segments = [obj("Seg%d" % k, [rect(size=(92, 92)), image(t, raycast=False, sprite="circle")], [
        label("Prize", str(p), 26, stretch()),
    ]) for k, (p, t) in enumerate(zip(PRIZES, SEGMENT_TINTS))]
    spin = {"type": "Spin", "nbChoix": 8, "date": WS + "/Time/Text",
            "AnimationMoney": WS + "/AnimationMoney", "Timeobj": WS + "/Time",
            "FreeSpinButton": WS + "/FreeSpin", "DailyButton": WS + "/VideoSpin",
            "CoinsWin": WS + "/AnimationMoney/Prize", "_watchButton": WS + "/VideoSpin",
            "_watchButtonText": WS + "/VideoSpin/Label", "CoinsText": WS + "/Coins/Value",
            "audio": WS + "/Wheel", "CloseButton": WS + "/Close"}
    # Opaque: the start screen's title and buttons stay out of sight behind it.
    return obj("WheelScreen", [stretch(), image("#0b1320ff")], [
        label("Title", "LUCKY WHEEL", 52, rect((0.5, 0.5), (0, 355), (520, 80)), "#f5c542ff"),
        obj("Coins", [rect((1, 1), (-110, -50), (190, 60)), image("#00000066", raycast=False)], [
            obj("Icon", [rect((0, 0.5), (30, 0), (40, 40)),
                         image("#ffffffff", raycast=False, sprite="coin")]),
            label("Value", "0", 34, rect((0, 0.5), (110, 0), (110, 56)), align="MiddleLeft"),
        ]),
        obj("Disc", [rect((0.5, 0.5), (0, 100), (400, 400)),
                     image("#1e2a3aff", raycast=False, sprite="circle")]),
        obj("Wheel", [rect((0.5, 0.5), (0, 100), (400, 400)), {"type": "WheelFace", "radius": 140},
                      spin, {"type": "AudioSource", "clip": "click", "loop": True,
                             "playOnAwake": False, "volume": 0.6}], segments),
        obj("Pointer", [rect((0.5, 0.5), (0, 310), (28, 44)), image("#f5c542ff", raycast=False)]),
        button("FreeSpin", "FREE SPIN", [call(WS + "/Wheel:Spin", "click")],
               rect((0.5, 0.5), (0, -165), (340, 100)), color="#27ae60ff", caption_size=40),
        obj("Time", [rect((0.5, 0.5), (0, -238), (340, 44))], [
            label("Text", "4:0:0", 30, stretch(), "#c8d1dcff"),
        ], active=False),
        button("VideoSpin", "5 DAILY SPIN", [call(WS + "/Wheel:Spin", "OnclickVideo")],
               rect((0.5, 0.5), (0, -310), (340, 100)), color="#f39c12ff", caption_size=34),
        # At the bottom, clear of where the start screen keeps Free coins.
        button("Close", "Close", [call(WS, "SetActive", "false")],
               rect((0.5, 0), (0, 66), (200, 76)), color="#7f8c8dff", caption_size=30),
        obj("AnimationMoney", [rect((0.5, 0.5), (0, 100), (360, 260)), image("#000000cc")], [
            label("Prize", "+0", 64, rect((0.5, 0.5), (0, 50), (340, 90)), "#f5c542ff"),
            button("Collect", "COLLECT", [call(WS + "/Wheel:Spin", "Ok"),
                                         call(WS + "/AnimationMoney", "SetActive", "false")],
                   rect((0.5, 0.5), (0, -60), (260, 90)), color="#27ae60ff", caption_size=36),
        ], active=False),
    ], active=False)


def start_screen_rewards(start):
    """Free coins for a video, and the way to the wheel."""
    start["children"] += [
        button("FreeCoins", "Free coins", [call(SS + "/FreeCoins:FreeCoin", "OnClick")],
               rect((0, 1), (110, -50), (190, 70)), color="#f39c12ff", caption_size=28,
               extra_components=[{"type": "FreeCoin", "TimeLine": SS + "/CoinsArriving",
                                  "CoinsText": SS + "/Coins/Value",
                                  "_watchButton": SS + "/FreeCoins"}]),
        label("CoinsArriving", "+ coins!", 30, rect((1, 1), (-110, -110), (190, 44)), "#f5c542ff",
              active=False),
        button("Wheel", "Lucky wheel", [call(WS, "SetActive", "true")],
               rect((0.5, 0), (140, 110), (220, 80)), color="#9b59b6ff", caption_size=28),
        wheel_screen(),
    ]


def loose_panel_skip(loose):
    loose["components"].append({"type": "LoosePanelController",
                                "SkipLevel": GC + "/LoosePanel/Skip", "gameControl": "GameControl"})
    loose["children"].append(
        button("Skip", None, [call(GC + "/LoosePanel:LoosePanelController", "OnclickSkipLevel")],
               rect((0.5, 0.5), (0, -210), (380, 120)), color="#f39c12ff", children=[
                   label("Text", "Skip level", 40, rect((0.5, 0.5), (0, 14), (360, 56))),
                   label("Hint", "watch a video", 24, rect((0.5, 0.5), (0, -32), (360, 36))),
               ]))


def win_panel_bonus(win):
    # The bonus counter: its count is not bound to the x3 video, which pays by itself.
    win["components"].append({"type": "BonuseController", "CoinsText": GC + "/WinPanel/AllCoins",
                              "specialItemProgress": GC + "/BGspecialProgress",
                              "gameControl": "GameControl"})


PM = GC + "/PauseMenu"
SP = GC + "/Settings"


def slider(name, r, lo, hi, value, method):
    path = SP + "/Card/" + name
    return obj(name, [r, image("#ffffff33"),
                      {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
                       "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                       "onValueChanged": [call(SP + ":SettingCanvas", method)]}], [
        obj("Fill", [stretch(), image("#2e86deff", raycast=False)]),
        obj("Handle", [rect(size=(36, 36)), image("#ffffffff", raycast=False, sprite="circle")]),
    ])


def switch(name, caption, y, method):
    path = SP + "/Card/" + name
    return obj(name, [rect((0.5, 0.5), (0, y), (400, 60)), image("#00000000"),
                      {"type": "Toggle", "isOn": True, "graphic": path + "/Box/Check",
                       "onValueChanged": [call(SP + ":SettingCanvas", method)]}], [
        label("Label", caption, 30, rect((0, 0.5), (130, 0), (260, 56)), align="MiddleLeft"),
        obj("Box", [rect((1, 0.5), (-30, 0), (48, 48)), image("#ffffff33", raycast=False)], [
            obj("Check", [rect(size=(32, 32)), image("#2ecc71ff", raycast=False)]),
        ]),
    ])


def settings_panel():
    fields = {"type": "SettingCanvas", "PlayerSpeed": 8, "EnnemieDetectTime": 1,
              "PlayerSpeedText": SP + "/Card/SpeedValue", "AlertTimeText": SP + "/Card/DetectValue",
              "SpeedSlider": SP + "/Card/Speed", "DetectTime": SP + "/Card/Detect",
              "autoTogle": SP + "/Card/AutoFocus", "vibrationTogle": SP + "/Card/Vibration"}
    return obj("Settings", [stretch(), image(DIM), fields], [
        panel("Card", rect(size=(480, 640)), "#1e2a3aff", [
            label("Title", "SETTINGS", 44, rect((0.5, 0.5), (0, 260), (440, 70)), "#f5c542ff"),
            label("SpeedLabel", "Walking speed", 28, rect((0.5, 0.5), (-60, 180), (300, 44)),
                  align="MiddleLeft"),
            label("SpeedValue", "8", 28, rect((0.5, 0.5), (170, 180), (100, 44)), align="MiddleRight"),
            slider("Speed", rect((0.5, 0.5), (0, 130), (400, 24)), 4, 12, 8, "Onsppedchange"),
            label("DetectLabel", "Enemy alert time", 28, rect((0.5, 0.5), (-60, 60), (300, 44)),
                  align="MiddleLeft"),
            label("DetectValue", "1", 28, rect((0.5, 0.5), (170, 60), (100, 44)), align="MiddleRight"),
            slider("Detect", rect((0.5, 0.5), (0, 10), (400, 24)), 0.5, 3, 1, "OnAlertchange"),
            switch("AutoFocus", "Auto-focus", -70, "OnchangeFocuseToogle"),
            switch("Vibration", "Vibration", -140, "OnchangeVibrationToogle"),
            button("Ok", "OK", [call(SP + ":SettingCanvas", "OkButon"), call(SP, "SetActive", "false")],
                   rect((0.5, 0.5), (0, -240), (260, 90)), color="#27ae60ff", caption_size=40),
        ]),
    ], active=False)


def pause_menu():
    menu = {"type": "SettingMenuController", "enblesound": "sound_on", "disablesound": "sound_off",
            "ButtonImage": PM + "/Card/Sound/Icon", "settings": "settings", "cover": "Cover"}
    return obj("PauseMenu", [stretch(), image(DIM), menu], [
        panel("Card", rect(size=(440, 600)), "#1e2a3aff", [
            label("Title", "PAUSED", 52, rect((0.5, 0.5), (0, 220), (400, 80)), "#f5c542ff"),
            button("Resume", "Resume", [call(GC + ":PauseMenuOpener", "Close")],
                   rect((0.5, 0.5), (0, 110), (320, 90)), color="#27ae60ff", caption_size=38),
            button("Sound", None, [call(PM + ":SettingMenuController", "OnclickButton")],
                   rect((0.5, 0.5), (0, 0), (320, 90)), color="#2e86deff", children=[
                       obj("Icon", [rect((0, 0.5), (50, 0), (56, 56)),
                                    image("#ffffffff", raycast=False, sprite="sound_on")]),
                       label("Label", "Sound", 34, rect((0.5, 0.5), (30, 0), (200, 60))),
                   ]),
            button("SettingsButton", "Settings", [call(SP, "SetActive", "true")],
                   rect((0.5, 0.5), (0, -110), (320, 90)), color="#2e86deff", caption_size=34),
            button("Rate", "Rate us", [call(PM + ":SettingMenuController", "RateUs")],
                   rect((0.5, 0.5), (0, -220), (320, 90)), color="#7f8c8dff", caption_size=34),
        ]),
    ], active=False)


def small_effects(canvas_obj):
    """The bonus countdown, the praise typewriter, and the title left blank for
    its typewriter (title_typing)."""
    t = find(canvas_obj, "Timer")
    t["components"].append({"type": "Timer", "timeText": GC + "/Timer/Time", "time": 30,
                            "LevelCanvas": GC + "/Hud/Cards"})
    t["children"].append(label("Time", "30", 34, rect((1, 0.5), (-40, 0), (70, 56))))
    find(t, "Text")["components"][0] = rect((0, 0.5), (110, 0), (220, 56))
    praise = find(find(canvas_obj, "WinPanel"), "GreatJob")
    praise["components"].append({"type": "GreatJobText", "text": GC + "/WinPanel/GreatJob"})
    title = find(find(canvas_obj, "StartScreen"), "Title")
    title["components"][1]["text"] = ""


def title_typing():
    """The title's typewriter, on an object of its own: it types on every
    enable, and the skin menu switches the game controller off and on."""
    return obj("TitleTyping", [{"type": "TitleController", "vorlanStrig": "SIGHTLINE",
                                "Title": GC + "/StartScreen/Title"}])


def first_level_tutorial(levels):
    """The first-kill message, with the first level's object only."""
    path = "Levels/Level2/Tutorial"
    find(levels, "Level2")["children"].append(obj("Tutorial", [
        canvas(5), {"type": "CanvasMessageController", "MessagePanel": path + "/Message",
                    "GreatJob": path + "/GreatJob", "MessageText": path + "/Message/Text",
                    # The words follow the input the player last used.
                    "pointerWords": "Enemy in reach!\nTap to strike",
                    "keyboardWords": "Enemy in reach!\nPress Space to strike",
                    "gamepadWords": "Enemy in reach!\nPress A to strike"}], [
        obj("Message", [stretch(), image("#00000099")], [
            label("Text", "Enemy in reach!\nTap to strike", 40, rect((0.5, 0.5), (0, 120), (500, 140)),
                  "#f5c542ff"),
        ], active=False),
        # Low on the screen, left of the kill button; it goes when the win panel
        # comes up after the kill (this canvas is drawn over it).
        label("GreatJob", "Great job!", 48, rect((0.5, 0.5), (-40, -405), (320, 80)), "#2ecc71ff",
              active=False),
    ]))
    # The win panel brings its own praise: this one leaves when the panel comes up.
    find(find(find(levels, "Level2"), "Tutorial"), "GreatJob")["components"].append(
        {"type": "HideUnderPanel", "panel": GC + "/WinPanel"})
    return levels


def with_rewards_and_settings(gc):
    canvas_obj = find(gc, "Canvas")
    start_screen_rewards(find(canvas_obj, "StartScreen"))
    loose_panel_skip(find(canvas_obj, "LoosePanel"))
    win_panel_bonus(find(canvas_obj, "WinPanel"))
    hud_bar = find(find(canvas_obj, "Hud"), "TopBar")
    hud_bar["children"].append(
        button("Pause", "II", [call(GC + ":PauseMenuOpener", "Open")],
               rect((1, 0.5), (-50, 0), (70, 70)), color="#00000066", caption_size=34))
    canvas_obj["components"].append({"type": "PauseMenuOpener", "PauseMenu": PM, "SettingsPanel": SP})
    canvas_obj["children"] += [pause_menu(), settings_panel()]
    small_effects(canvas_obj)
    return gc


# --- The player and his action buttons ---

ACTIONS = GC + "/Hud/Actions"


def player_actions():
    """The kill button at the bottom right, under the right thumb, above the banner and
    below the end panels' buttons (the interface stays up under them),
    and the teleport button shown on a pad."""
    return obj("Actions", [stretch(), {"type": "MovementController", "KillButton": ACTIONS + "/Kill",
                                       "TeleportButton": ACTIONS + "/Teleport", "playerEvents": "Player"}], [
        button("Kill", None, [call(ACTIONS + ":MovementController", "OnClickKillEvent")],
               rect((1, 0), (-65, 106), (110, 110)), color="#c0392bff", children=[
                   obj("Icon", [rect(size=(76, 76)), image("#ffffffff", raycast=False, sprite="kill")]),
                   # Shown, pulsing, while an enemy is in reach.
                   obj("Reach", [rect(size=(150, 150)), image("#ffd54fff", raycast=False, sprite="ring")],
                       active=False)],
               extra_components=[{"type": "KillReachDisplay", "playerEvents": "Player",
                                  "face": ACTIONS + "/Kill", "ring": ACTIONS + "/Kill/Reach"}]),
        button("Teleport", "Teleport", [call(ACTIONS + ":MovementController", "EnterToTeleport")],
               rect((1, 1), (-245, -160), (180, 80)), color="#8e44adff", caption_size=30, active=False),
    ])


def player():
    """The player, walked by the interface's joystick; pivot at the feet."""
    return {"template": "templates/player.json", "name": "Player", "active": False,
            "position": [0, 0, -4], "rotation": [0, 90, 0],
            "overrides": {":PlayerMovement": {"js": GC + "/Hud/Joystick"}}}


scene = {"objects": [
    obj("Main Camera", [{"type": "Camera", "fieldOfView": 55},
                        {"type": "CameraBrain", "defaultBlendTime": 2}],
        tag="MainCamera", position=[0, 16, -16], rotation=[50, 0, 0]),
    # Close behind the player; its framing pulls it back for enemies near him
    # and holds it inside the walls.
    obj("Player Camera", [{"type": "VirtualCamera", "priority": 10, "follow": "Player",
                           "followOffset": [0, 11.82, -6.23], "lookAt": "Player",
                           "lookAtOffset": [0, 0, 3], "fieldOfView": 50},
                          {"type": "FollowFraming", "camera": "Player Camera", "mapHalf": HALF}],
        position=[0, 17, -15]),
    obj("LevelManager", [{"type": "LevelManager", "SkinMenu": "SkinMenu", "Player": "Player",
                          "cameraBrain": "Main Camera", "panel": "Cover", "gameControl": "GameControl",
                          "repeatLast": 5,
                          "Levels": [record(lv.number, lv.enemy_count, lv.bonus) for lv in LEVELS]}]),
    first_level_tutorial(obj("Levels", [], [level_object(lv) for lv in LEVELS])),
    player(),
    obj("SkinMenu", [], active=False),
    with_rewards_and_settings(game_control()),
    title_typing(),
    obj("Cover", [canvas(100), stretch(), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                  image("#000000ff", raycast=False)]),
]}
def defer_level_content(scene):
    """Only the level played is built: each level object keeps its start point
    (the record's PlayerPos) in the scene, and the rest of its content is built
    when the level manager chooses its record."""
    levels = next(o for o in scene["objects"] if o["name"] == "Levels")
    for lv in levels["children"]:
        kids = lv.pop("children")
        lv["children"] = [k for k in kids if k["name"] == "Start"]
        lv["deferredChildren"] = [k for k in kids if k["name"] != "Start"]


# The items lying on the way are the maps' pickups.
skin_screens.PICKUPS = [(lv.number, (item, kind), at(*xz)) for lv in LEVELS
                        for kind, item, xz in lv.pickups]
skin_screens.add_skin_pieces(scene)
level_pieces.add_level_pieces(scene)
# The wheel screen covers the whole start screen, so it is drawn after every
# other piece of it (the shop button among them).
game_control_obj = next(o for o in scene["objects"] if o["name"] == "GameControl")
start_children = find(find(game_control_obj, "Canvas"), "StartScreen")["children"]
start_children.append(start_children.pop([c["name"] for c in start_children].index("WheelScreen")))
defer_level_content(scene)
write(out, scene)

