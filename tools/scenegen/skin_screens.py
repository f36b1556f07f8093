# The level scene's skin pieces: the in-level skin menu (the shop over the
# player), the win's progress screens (special package bar, progress item,
# special offer), the item try panel, and pickups lying in some levels.
from ui import *
from shop_ui import shop_panel

GC = "GameControl/Canvas"
DIM = "#0b1320e6"


def skin_menu():
    """The skin menu the level manager opens and closes: the shop, with the
    player as its shop character and a camera close on him."""
    shop = "SkinMenu/Canvas/Shop"
    return obj("SkinMenu", [], [
        # In front of the player, looking well below his feet: he stands
        # wholly in the band between the title and the tab row.
        obj("Camera", [{"type": "VirtualCamera", "priority": 20, "follow": "Player",
                        "followOffset": [0, 1.0, 10], "lookAt": "Player",
                        "lookAtOffset": [0, -2.8, 0]}], position=[0, 1, 3]),
        obj("Canvas", [canvas(5), stretch()], [
            # The row of ways out sits above the advert test panel's corner.
            shop_panel(shop, "Player", [call("LevelManager", "CloseSkinMenu")],
                       [call(shop + ":manegerSkins", "LoadScene")], bottom=164),
        ]),
    ], active=False)


def shop_button():
    """On the start screen: opens the skin menu."""
    return button("Shop", "Shop", [call("LevelManager", "OpenSkinMenu")],
                  rect((0.5, 0.5), (205, -220), (110, 90)), color="#8e44adff", caption_size=28)


def special_progress():
    """The screen the game controller shows after the win's coin count starts:
    the special package bar at the top, with the progress item screen and the
    special offer it leads to."""
    root = GC + "/BGspecialProgress"
    bar = root + "/SpecialBar"
    item = root + "/ProgressItem"
    offer = root + "/SpecialOffer"
    packages = ["Iron_Helmet/Skin_Iron/IromMan_Weopen", "Thor_Helmet/Skin_Thunder/Hammer_Thor",
                "Captain_Helmet/Skin_Captain/Shield_CaptainAmerica",
                "Gogo_Mask/Skin_Gogo/GogoWeopen"]
    textures = ["icons/special_iromman_weopen", "icons/special_hammer_thor",
                "icons/special_shield_captainamerica", "icons/special_gogoweopen"]
    return obj("BGspecialProgress", [stretch()], [
        # Low enough to leave the win panel's chapter keys under it in sight,
        # and opaque: the HUD's top bar is under it.
        obj("SpecialBar", [rect((0.5, 1), (0, -42), (520, 76)), image("#1e2a3aff"),
                           {"type": "SpecialItemProgress", "Skin": "catalogue",
                            "IconItem": bar + "/Icon", "BarItem": bar + "/Fill",
                            "Bgprogress": offer, "gameControl": "GameControl",
                            "BonusePanel": GC + "/WinPanel", "ProgressItem": item,
                            "Hint": bar + "/Hint"}], [
            # The package's icon, dim, and over it the same icon filled from
            # the bottom as the package's progress.
            # Go on at the left: the right of the top edge keeps the level's
            # pause and kill buttons, live under the win panel.
            obj("Icon", [rect((1, 0.5), (-50, 0), (66, 66)),
                         image("#ffffff40", raycast=False, preserveAspect=True)]),
            obj("Fill", [rect((1, 0.5), (-50, 0), (66, 66)),
                         image("#ffffffff", raycast=False, imageType="Filled",
                               fillMethod="Vertical", fillOrigin=0, preserveAspect=True)]),
            label("Title", "Special package", 26, rect((0.5, 0.5), (10, 14), (260, 34)), "#f5c542ff"),
            label("Hint", "", 20, rect((0.5, 0.5), (10, -19), (260, 28)),
                  "#c8d1dcff"),
            button("Continue", "Go on", [call(bar + ":SpecialItemProgress", "OpenBgprogress")],
                   rect((0, 0.5), (58, 0), (96, 62)), color="#27ae60ff", caption_size=24),
        ]),
        obj("ProgressItem", [stretch(), image(DIM),
                             {"type": "ProgressManager", "skins": "catalogue",
                              "ItemSkin": item + "/Icon", "SlideItemSkin": item + "/Bar",
                              "NbVideo": item + "/Steps/Value", "_watchButton": item + "/Watch",
                              "UseButton": item + "/Use", "gameControl": "GameControl"}], [
            label("Title", "NEW ITEM ON ITS WAY", 40, rect((0.5, 0.5), (0, 300), (520, 70)),
                  "#f5c542ff"),
            obj("Icon", [rect((0.5, 0.5), (0, 120), (200, 200)),
                         image("#ffffff40", raycast=False, preserveAspect=True)]),
            obj("Bar", [rect((0.5, 0.5), (0, 120), (200, 200)),
                        image("#ffffffff", raycast=False, imageType="Filled",
                              fillMethod="Vertical", fillOrigin=0, preserveAspect=True)]),
            # A word's width apart, so the count does not read as part of the label.
            obj("Steps", [rect((0.5, 0.5), (0, -30), (300, 50))], [
                label("Label", "Videos to go:", 26, rect((0.5, 0.5), (-50, 0), (200, 50)),
                      "#c8d1dcff", align="MiddleRight"),
                label("Value", "0", 32, rect((0.5, 0.5), (96, 0), (60, 50)), align="MiddleLeft"),
            ]),
            button("Watch", "Watch a video", [call(item + ":ProgressManager", "WatchVideo")],
                   rect((0.5, 0.5), (0, -130), (320, 90)), color="#f39c12ff", caption_size=30),
            button("Use", "Use it", [call(item + ":ProgressManager", "UseSKin")],
                   rect((0.5, 0.5), (0, -130), (320, 90)), color="#2e86deff", caption_size=30,
                   active=False),
            button("Continue", "Next level", [call(item + ":ProgressManager", "LoadNextScene")],
                   rect((0.5, 0.5), (0, -260), (320, 90)), color="#27ae60ff", caption_size=30),
        ], active=False),
        obj("SpecialOffer", [stretch(), image(DIM),
                             {"type": "BGSpecialController",
                              "specialCharacters": [{"name": n, "texture": t}
                                                    for n, t in zip(packages, textures)],
                              "CharacterImage": offer + "/Character", "Round": offer + "/Round",
                              "RewardButton": offer + "/Try", "gameControl": "GameControl",
                              "WinPanel": GC + "/WinPanel"}], [
            label("Title", "TRY IT NEXT LEVEL", 42, rect((0.5, 0.5), (0, 320), (520, 70)),
                  "#f5c542ff"),
            obj("Round", [rect((0.5, 0.5), (0, 110), (330, 330)),
                          image("#f5c54255", raycast=False, sprite="star")]),
            obj("Character", [rect((0.5, 0.5), (0, 110), (220, 220)),
                              {"type": "RawImage", "texture": textures[0], "raycastTarget": False}]),
            button("Try", "Watch & wear it", [call(offer + ":BGSpecialController",
                                                   "SetSpecialPackage")],
                   rect((0.5, 0.5), (0, -140), (360, 100)), color="#f39c12ff", caption_size=32),
            button("NoThanks", "No thanks", [call(offer + ":BGSpecialController",
                                                  "NoThanksButton", "no")],
                   rect((0.5, 0.5), (0, -270), (260, 80)), color="#7f8c8dff", caption_size=28),
        ], active=False),
    ], active=False)


def item_try():
    """The item try panel before play; it is offered only on a profile at level
    0, so the shipped game hands over to the start screen at once."""
    p = GC + "/ItemTry"
    offers = [("glasse", "Glasses", -170), ("wap", "Weapon", 0), ("hat", "Hat", 170)]
    kids = [label("Title", "TRY AN ITEM", 44, rect((0.5, 0.5), (0, 300), (520, 70)), "#f5c542ff")]
    for kind, caption, x in offers:
        kids.append(obj(caption, [rect((0.5, 0.5), (x, 100), (150, 150)), image("#2c3e55ff")], [
            obj("Icon", [rect(size=(110, 110)), image("#ffffffff", raycast=False)]),
        ]))
        kids.append(button("Try" + caption, caption, [call(p + ":ItemsPanelController", "Onclick", kind)],
                           rect((0.5, 0.5), (x, -20), (150, 64)), color="#f39c12ff", caption_size=24))
    kids.append(button("Skip", "No thanks", [call(GC + "/StartScreen", "SetActive", "true"),
                                             call(p, "SetActive", "false")],
                       rect((0.5, 0.5), (0, -200), (260, 80)), color="#7f8c8dff", caption_size=28))
    return obj("ItemTry", [stretch(), image(DIM),
                           {"type": "ItemsPanelController", "skins": "catalogue",
                            "GlassesImage": p + "/Glasses/Icon", "WeopenImage": p + "/Weapon/Icon",
                            "HatImage": p + "/Hat/Icon", "MainMenu": GC + "/StartScreen",
                            "buttons": [p + "/TryGlasses", p + "/TryWeapon", p + "/TryHat"]}],
               kids)


# Levels with an item lying on the way: (level number, item record, position).
PICKUPS = [(3, ("Crown", "hat"), [4, 0, -5]), (7, ("Glasses_Star", "glasse"), [-5, 0, -5]),
           (9, ("Disc2", "wap"), [6, 0, -6])]


def pickup(name, kind, position):
    """A turning item the player wears for the rest of the level when touched.

    The item turns about its own forward axis, and its trigger turns with it:
    both sit on that axis, at the item's height, so that the trigger stays
    where the item is seen. (Off the axis the trigger swung round in a circle,
    under the floor half of the time, and a player standing on the item was
    not always in it.) The glow on the floor stays still beside them."""
    return obj("Pickup", [], [
        obj("Glow", [{"type": "MeshFilter", "mesh": "lowcylinder"},
                     {"type": "MeshRenderer", "materials": ["item_magic"]}],
            position=[0, 0.03, 0], scale=[1.2, 0.04, 1.2]),
        obj("Spin", [
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.7},
            {"type": "Pickup", "RotateSpeed": 2,
             "thisskin": {"name": name, "type": kind, "state": "none"}},
        ], [
            obj("Item", [{"type": "MeshFilter", "mesh": "star"},
                         {"type": "MeshRenderer", "materials": ["item_gold"]}],
                scale=[0.5, 0.5, 0.12]),
        ], position=[0, 0.9, 0], tag="pickup"),
    ], tag="pickup", position=position)


def add_skin_pieces(scene):
    """Puts the skin pieces into the level scene built by level.py."""
    objects = scene["objects"]
    for i, o in enumerate(objects):
        if o["name"] == "SkinMenu":
            objects[i] = skin_menu()
    canvas_ = find_path(scene, ["GameControl", "Canvas"])
    for i, o in enumerate(canvas_["children"]):
        if o["name"] == "BGspecialProgress":
            canvas_["children"][i] = special_progress()
    canvas_["children"].append(item_try())
    find_path(scene, ["GameControl", "Canvas", "StartScreen"])["children"].append(shop_button())
    for number, (name, kind), position in PICKUPS:
        level = find_path(scene, ["Levels", "Level%d" % number])
        if level:
            level["children"].append(pickup(name, kind, position))


def find_path(scene, names):
    items = scene["objects"]
    found = None
    for n in names:
        found = next((o for o in items if o.get("name") == n), None)
        if not found:
            return None
        items = found.get("children", [])
    return found
