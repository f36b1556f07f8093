# The level scene: every level record with its map and stand-in enemies, the
# level manager, the game controller with its screens, the player stand-in and
# the camera. Every build index from 2 on loads this same file.
import sys
from ui import *
from skin_screens import add_skin_pieces

out = sys.argv[1]

# (number, enemies, bonus, inner walls as (x, z, sx, sz)).
LEVELS = [
    (2, 1, False, []),
    (3, 2, False, [(0, 2, 8, 0.5)]),
    (4, 3, False, [(-3, 0, 0.5, 8), (3, 3, 6, 0.5)]),
    (5, 3, False, [(0, -2, 10, 0.5), (-5, 4, 0.5, 6)]),
    (6, 8, True, []),
    (7, 4, False, [(-4, 0, 8, 0.5), (4, 4, 8, 0.5)]),
    (8, 4, False, [(0, 0, 0.5, 12), (-5, 5, 6, 0.5)]),
    (9, 5, False, [(-3, -3, 10, 0.5), (3, 3, 10, 0.5)]),
    (10, 5, False, [(0, 0, 12, 0.5), (0, 6, 0.5, 6)]),
    (11, 10, True, [(0, 0, 4, 4)]),
]
HALF = 10  # maps are 20 x 20 units


def enemy_spots(n, bonus):
    """Spread the enemies over the map, away from the start in the south."""
    spots = []
    cols = 5 if n > 4 else n
    for i in range(n):
        row, col = divmod(i, cols)
        x = -8 + (16 / max(cols - 1, 1)) * col if cols > 1 else 0
        z = 7 - 4 * row if not bonus else 6 - 5 * row
        x, z = round(x, 2), round(z, 2)
        spots.append((int(x) if x == int(x) else x, 0, int(z) if z == int(z) else z))
    return spots


def stand_in_controls(path, n):
    """Buttons that stand for the enemies: take one down, or be spotted by the first."""
    kids = []
    for i in range(n):
        row, col = divmod(i, 5)
        x = -208 + 104 * col
        y = -50 - 88 * row
        kids.append(button("Down%d" % (i + 1), "Down %d" % (i + 1),
                           [call(path + "/Ennemie%d:PlaceholderEnnemie" % (i + 1), "Down")],
                           rect((0.5, 1), (x, y), (100, 80)), color="#c0392bff", caption_size=24,
                           active=False))
    rows = (n + 4) // 5
    kids.append(button("Spotted", "Spotted!", [call(path + "/Ennemie1:PlaceholderEnnemie", "SpotPlayer")],
                       rect((0.5, 1), (0, -50 - 88 * rows), (220, 80)), color="#8e44adff",
                       caption_size=26, active=False))
    return obj("StandIn", [canvas(1)], [
        obj("Strip", [rect((0.5, 0.5), (0, 120), (540, 100 + 88 * rows))], kids)])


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


def level_object(number, n, bonus, walls):
    path = "Levels/Level%d" % number
    children = [obj("Floor", [], floor_tiles()), obj("Start", position=[0, 0, -7])]
    border = [(0, HALF, 2 * HALF, 0.5), (0, -HALF, 2 * HALF, 0.5), (HALF, 0, 0.5, 2 * HALF),
              (-HALF, 0, 0.5, 2 * HALF)]
    for i, (x, z, sx, sz) in enumerate(border + walls):
        children.append({"template": "templates/wall.json", "name": "Wall%d" % (i + 1),
                         "position": [x, 0, z], "scale": [sx, 1, sz]})
    for i, (x, y, z) in enumerate(enemy_spots(n, bonus)):
        controls = [path + "/StandIn/Strip/Down%d" % (i + 1)]
        if i == 0:
            controls.append(path + "/StandIn/Strip/Spotted")
        children.append({"template": "templates/ennemie.json", "name": "Ennemie%d" % (i + 1),
                         "position": [x, 0, z], "rotation": [0, 180, 0],
                         "components": [{"type": "PlaceholderEnnemie", "controls": controls}]})
    children.append(stand_in_controls(path, n))
    return obj("Level%d" % number, [], children, active=False)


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
        obj("TopBar", [rect((0, 1), (0, -45), (0, 90), (1, 1)), image("#00000059", raycast=False)], [
            obj("KillIcon", [rect((0, 0.5), (40, 0), (52, 52)),
                             image("#ffffffff", raycast=False, sprite="kill")]),
            label("Kills", "0", 40, rect((0, 0.5), (105, 0), (60, 70)), align="MiddleRight"),
            label("AllEnnemies", "/0", 40, rect((0, 0.5), (175, 0), (80, 70)), "#ffffffb3",
                  align="MiddleLeft"),
            label("LevelText", "Level 0", 36, rect((0.5, 0.5), (0, 0), (260, 70))),
        ]),
        obj("Cards", [stretch()], cards),
        label("CardRequired", "A key card is needed", 30, rect((0.5, 0.5), (0, -100), (480, 60)),
              "#f5c542ff", active=False),
        obj("Joystick", [rect((0, 0), (0, 210), (0, 420), (1, 0)), image("#00000000"),
                         {"type": "Joystick", "background": GC + "/Hud/Joystick/Ring",
                          "handle": GC + "/Hud/Joystick/Ring/Knob", "radius": 90}], [
            obj("Ring", [rect(size=(180, 180)), image("#ffffff66", raycast=False, sprite="ring")], [
                obj("Knob", [rect(size=(80, 80)), image("#ffffffb3", raycast=False, sprite="circle")]),
            ]),
        ]),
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
        button("NoAds", "No ads", [call("GameControl/Canvas/StartScreen/NoAds:NoAdsButton", "ShowInter")],
               rect((0, 0), (130, 110), (200, 80)), color="#7f8c8dff", caption_size=28,
               extra_components=[{"type": "NoAdsButton"}]),
    ])


def win_panel():
    return obj("WinPanel", [stretch(), image(DIM)], [
        panel("Card", rect(size=(500, 700)), "#1e2a3aff"),
        label("Title", "LEVEL COMPLETE", 46, rect((0.5, 0.5), (0, 280), (520, 80)), "#f5c542ff"),
        label("CoinsLabel", "Coins won", 28, rect((0.5, 0.5), (0, 200), (400, 44)), "#c8d1dcff"),
        label("CoinsWin", "0", 72, rect((0.5, 0.5), (0, 130), (400, 96))),
        label("TotalLabel", "Total", 28, rect((0.5, 0.5), (-70, 50), (140, 44)), "#c8d1dcff",
              align="MiddleRight"),
        obj("CoinIcon", [rect((0.5, 0.5), (25, 50), (40, 40)),
                         image("#ffffffff", raycast=False, sprite="coin")]),
        label("AllCoins", "0", 36, rect((0.5, 0.5), (125, 50), (140, 50)), align="MiddleLeft"),
        button("Bonus", None, [call("GameControl", "GetBonuse")],
               rect((0.5, 0.5), (0, -90), (380, 130)), color="#f39c12ff", children=[
                   label("Amount", "+150", 48, rect((0.5, 0.5), (0, 16), (360, 64))),
                   label("Hint", "x3 coins: watch a video", 24, rect((0.5, 0.5), (0, -36), (360, 36))),
               ]),
        label("GreatJob", "Great job!", 56, rect((0.5, 0.5), (0, -90), (420, 90)), "#2ecc71ff",
              active=False),
        button("Next", "Next level", [call("GameControl", "ContiniueWithoutBonuseReward", "next"),
                                      call("GameControl", "LoadScene")],
               rect((0.5, 0.5), (0, -260), (380, 110)), color="#27ae60ff", caption_size=42),
    ], active=False)


def loose_panel():
    return obj("LoosePanel", [stretch(), image("#2b0b0be6")], [
        panel("Card", rect((0.5, 0.5), (0, 60), (500, 520)), "#3a1414ff"),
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
        "AllCoinsText": W + "/AllCoins", "LevelTextIndex": H + "/TopBar/LevelText",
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
    ], active=False)


def ads_test():
    return obj("AdsTest", [canvas(3)], [
        obj("Panel", [rect((1, 0), (-100, 76), (184, 92)), image("#00000080", raycast=False),
                      {"type": "TestAds", "AdsText": "AdsTest/Panel/Count"}], [
            button("Video", "Test ad", [call("AdsTest/Panel:TestAds", "ShowVideo",
                                             "Mainscreen_freecoin_reward")],
                   rect((0, 0.5), (56, 0), (104, 80)), color="#34495eff", caption_size=22),
            label("Count", "0", 26, rect((1, 0.5), (-34, 0), (60, 80))),
        ]),
    ])


scene = {"objects": [
    obj("Main Camera", [{"type": "Camera", "fieldOfView": 55},
                        {"type": "CameraBrain", "defaultBlendTime": 2}],
        tag="MainCamera", position=[0, 16, -16], rotation=[50, 0, 0]),
    obj("Player Camera", [{"type": "VirtualCamera", "priority": 10, "follow": "Player",
                           "followOffset": [0, 17, -8], "lookAt": "Player",
                           "lookAtOffset": [0, 0, 5]}],
        position=[0, 17, -15]),
    obj("LevelManager", [{"type": "LevelManager", "SkinMenu": "SkinMenu", "Player": "Player",
                          "cameraBrain": "Main Camera", "panel": "Cover", "gameControl": "GameControl",
                          "repeatLast": 5,
                          "Levels": [record(n, e, b) for n, e, b, _ in LEVELS]}]),
    obj("Levels", [], [level_object(n, e, b, w) for n, e, b, w in LEVELS]),
    # A stand-in for the player until the player subsystem exists; pivot at the feet.
    {"template": "templates/player.json", "name": "Player", "active": False,
     "position": [0, 0, -4], "rotation": [0, 90, 0]},
    obj("SkinMenu", [], active=False),
    game_control(),
    ads_test(),
    obj("Cover", [canvas(100), stretch(), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                  image("#000000ff", raycast=False)]),
]}
add_skin_pieces(scene)
write(out, scene)

