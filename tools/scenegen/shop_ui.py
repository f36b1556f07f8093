# The shop's interface, shared by the skin scene and the in-level skin menu:
# the card template, and the shop panel with its tabs, scrolling list, buy
# list and coin counter.
from ui import *

# Tab order on the screen; the shop opens on the weapons.
TABS = [("wap", "Arms"), ("hat", "Hats"), ("glasse", "Glasses"), ("skin", "Bodies"),
        ("bette", "Pets"), ("special", "Special")]

CARD_W, CARD_H = 156, 180


def item_card():
    """The item card template (assets/templates/item_card.json): the icon, the
    price, and the action buttons along the bottom, each large enough to touch."""
    me = ".:SkinStart"
    return obj("Card", [
        {"type": "UiRect", "sizeDelta": [CARD_W, CARD_H]},
        {"type": "Image", "sprite": "panel", "imageType": "Sliced", "color": "#2c3e55ff"},
        {"type": "Button", "onClick": [call(me, "SwitchSkin")]},
        {"type": "SkinStart", "useButton": "Use", "watchButton": "Watch", "buyButton": "Buy",
         "removeButton": "Remove", "image": "Icon", "nbWatch": "Watch/Count", "Price": "Cost/Price",
         "_watchButton": "Watch", "playableDirector": ".", "LookImage": "Lock",
         "winsLeft": "WinsLeft"},
        {"type": "TimelinePlayer", "timeline": "card_no_coins", "wrapMode": "none",
         "unscaledTime": True},
    ], [
        obj("Icon", [rect((0.5, 1), (0, -46), (76, 76)), image("#ffffffff", raycast=False,
                                                               preserveAspect=True)]),
        obj("Cost", [rect((0.5, 1), (0, -102), (140, 28))], [
            obj("Coin", [rect((0, 0.5), (26, 0), (20, 20)),
                         image("#ffffffff", raycast=False, sprite="coin")]),
            label("Price", "0", 20, rect((0.5, 0.5), (12, 0), (100, 28)), "#f5c542ff"),
        ]),
        button("Buy", "Buy", [call(me, "buy")], rect((0, 0), (42, 30), (72, 48)), color="#27ae60ff",
               caption_size=20),
        button("Watch", None, [call(me, "watch")], rect((1, 0), (-42, 30), (72, 48)),
               color="#f39c12ff", children=[
                   obj("Play", [rect((0, 0.5), (20, 0), (18, 18)),
                                image("#ffffffff", raycast=False, sprite="play")]),
                   label("Count", "1", 20, rect((0.5, 0.5), (10, 0), (36, 30)))]),
        button("Use", "Use", [call(me, "use")], rect((0.5, 0), (0, 30), (144, 48)),
               color="#2e86deff", caption_size=22, active=False),
        button("Remove", "Remove", [call(me, "RemoveSkin")], rect((0.5, 0), (0, 30), (144, 48)),
               color="#7f8c8dff", caption_size=22, active=False),
        obj("Lock", [rect((0.5, 1), (0, -46), (60, 60)),
                     image("#ffffffff", raycast=False, sprite="lock")], active=False),
        # Where a locked package's buttons would be: the wins it still needs.
        label("WinsLeft", "", 20, rect((0.5, 0), (0, 30), (144, 48)), "#c8d1dcff", active=False),
        # On one line over the price it answers, on a band of its own: the
        # icon and the buttons stay in sight and no text runs into another.
        obj("NoCoins", [rect((0.5, 1), (0, -102), (CARD_W, 32)),
                        image("#c0392bff", raycast=False)], [
            label("Text", "Not enough coins", 18, stretch())],
            active=False),
    ])


def timeline():
    """The card's animation when the item cannot be afforded."""
    return {"duration": 0.6, "tracks": [
        {"path": "Buy", "property": "scale",
         "keys": [[0, 1, 1, 1], [0.15, 1.2, 1.2, 1], [0.3, 1, 1, 1], [0.45, 1.2, 1.2, 1],
                  [0.6, 1, 1, 1]]}],
        "activation": [{"path": "NoCoins", "ranges": [[0, 0.6]], "after": "inactive"}]}


def tabs(shop, method, y):
    kids = []
    n = len(TABS)
    w = 520 / n
    for i, (kind, caption) in enumerate(TABS):
        x = -260 + w * (i + 0.5)
        kids.append(instance("scenes/parts/button.json", kind + "Button", {
            ":UiRect": fields(rect((0.5, 0.5), (round(x, 1), 0), (round(w - 6, 1), 52))),
            ":Image": {"sprite": "tab_off", "imageType": "Sliced", "color": "#ffffffff"},
            ":Button": {"onClick": [call(shop, method, kind)]},
        }, [label("Label", caption, 20, stretch(), "#1e2a3aff")]))
    return obj("Tabs", [rect((0.5, 0), (0, y), (540, 56))], kids)


def card_list(path, name, y, height, active=True):
    """A horizontally scrolling list clipped to its viewport, with its bar."""
    p = path + "/" + name
    return obj(name, [rect((0.5, 0), (0, y + height / 2), (520, height)),
                      image("#0b132066", raycast=True),
                      {"type": "ScrollRect", "content": p + "/Viewport/Content", "viewport": p + "/Viewport",
                       "horizontal": True, "vertical": False,
                       "horizontalScrollbar": p + "/Bar"},
                      # Each time the list is shown it slides in from the right.
                      {"type": "ScrollManual", "scrollRect": p, "hight": 1},
                      ], [
        obj("Viewport", [rect((0, 0), (0, 8), (-8, -24), (1, 1)), {"type": "RectMask"}], [
            obj("Content", [rect((0, 0), (0, 0), (520, 0), (0, 1), pivot=(0, 0.5))]),
        ]),
        obj("Bar", [rect((0, 0), (0, 8), (-16, 12), (1, 0)), image("#ffffff33"),
                    {"type": "Scrollbar", "handleRect": p + "/Bar/Handle"}], [
            obj("Handle", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image("#ffffffcc", raycast=False)]),
        ]),
    ], active=active)


def shop_panel(path, character, back_calls, play_calls=None, bottom=56):
    """The shop at `path` (its object path from the scene root). `character` is
    the shop character's path; back and play are the ways out, in a row whose
    centre is `bottom` above the screen's bottom edge. The back key presses the
    list of all items' Close, or else Back."""
    shop = path + ":manegerSkins"
    models = [{"type": kind + "Button", "enableImage": "tab_on", "DisableImage": "tab_off"}
              for kind, _ in TABS]
    # The main view, hidden while the list of all items is open over it.
    main_parts = ["Tabs", "List", "BuyMode", "Back"] + (["Play"] if play_calls else [])
    list_h = 2 * CARD_H + 3 * 10 + 24
    list_y = bottom + 44
    kids = [
        label("Title", "SHOP", 46, rect((0, 1), (110, -46), (200, 60)), "#f5c542ff"),
        tabs(path, "listSkin", list_y + list_h + 32),
        card_list(path, "List", list_y, list_h),
        button("BuyMode", "All items", [call(path + "/BuyPanel", "SetActive", "true")] +
               [call(path + "/" + p, "SetActive", "false") for p in main_parts] +
               [call(shop, "buyStart")],
               rect((1, 0), (-90, bottom), (160, 70)), color="#8e44adff", caption_size=24),
        button("Back", "Back", back_calls, rect((0, 0), (90, bottom), (160, 70)),
               color="#34495eff", caption_size=28),
    ]
    if play_calls:
        kids.append(button("Play", "PLAY", play_calls, rect((0.5, 0), (0, bottom), (180, 70)),
                           color="#27ae60ff", caption_size=32))
    buy = path + "/BuyPanel"
    buy_tabs = tabs(path, "listBuy", list_y + list_h + 32)
    buy_tabs["name"] = "BuyTabs"
    kids.append(obj("BuyPanel", [stretch(), image("#0b1320ff")], [
        # Left of the coin box, which stays in sight over this panel.
        label("Title", "ALL ITEMS", 40, rect((0, 1), (160, -46), (300, 60)), "#f5c542ff",
              align="MiddleLeft"),
        buy_tabs,
        card_list(buy, "List", list_y, list_h),
        button("Close", "Close", [call(buy, "SetActive", "false")] +
               [call(path + "/" + p, "SetActive", "true") for p in main_parts] +
               [call(shop, "buyEnd")],
               rect((0, 0), (90, bottom), (160, 70)), color="#34495eff", caption_size=28),
    ], active=False))
    # The balance after the list of all items, so that it shows over it too.
    kids.append(obj("Coins", [rect((1, 1), (-100, -46), (180, 56)), image("#00000066", raycast=False)], [
        obj("Icon", [rect((0, 0.5), (28, 0), (38, 38)), image("#ffffffff", raycast=False, sprite="coin")]),
        label("Value", "0", 32, rect((0, 0.5), (117, 0), (110, 52)), align="MiddleLeft"),
    ]))
    component = {
        "type": "manegerSkins", "skins": "catalogue", "player": character,
        "skinPrefab": "@templates/item_card.json", "parent": path + "/List/Viewport/Content",
        "parentBuy": buy + "/List/Viewport/Content",
        "buttons": [path + "/Tabs/" + k + "Button" for k, _ in TABS],
        "buttonsBuy": [buy + "/BuyTabs/" + k + "Button" for k, _ in TABS],
        "CoinsText": path + "/Coins/Value", "bar": path + "/List/Bar",
        "EndSkinScene": path + "/End", "imageModels": models, "audio": path,
        "rows": 2, "cellSize": [CARD_W, CARD_H], "spacing": [10, 10]}
    kids.append(obj("End", [stretch(), image("#000000ff")], active=False))
    back_key = {"type": "CloseOnBack", "buttons": [buy + "/Close", path + "/Back"]}
    return obj(path.split("/")[-1], [stretch(), component, back_key,
                                     {"type": "AudioSource", "clip": "coin", "loop": True,
                                      "playOnAwake": False, "volume": 0.6}], kids)
