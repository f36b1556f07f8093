# Small pieces of the level scene's screens and camera, kept apart from the
# screens' layout in level.py: the loss panel's tumbling model, picture loop
# and entrance over the field, the chapter keys on the win panel, the key-card pictures of the HUD,
# and the camera shake on the kill tap.
from ui import rect, fields

GC = "GameControl/Canvas"


def child(o, name):
    for c in o.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(name)


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def loss_sequence(loose):
    """The model tumbling over the drifting backdrop, framed by the stage's own
    camera so that it shows in the strip below the panel's card (the panel's
    backdrop lets the stage show through), and the picture loop on the card
    between its title and its buttons."""
    component(loose, "Image")["color"] = "#2b0b0b80"
    # The field stays in view a moment before the panel and its stage come in.
    loose["components"] += [
        {"type": "CanvasGroup"},
        {"type": "LossReveal", "group": GC + "/LoosePanel",
         "stageCamera": GC + "/LoosePanel/Stage/Camera"}]
    loose["children"] += [
        # Far and high enough that the tumbling model stays in the strip
        # between the card and the advert banner.
        {"template": "templates/loss_stage.json", "name": "Stage",
         "overrides": {"Camera": {"position": [0, 9.0, -24]}}},
        {"template": "templates/loss_pictures.json", "name": "Pictures",
         # Between the line under the title and the Retry button's top.
         "overrides": {":UiRect": {"anchoredPosition": [0, 62], "sizeDelta": [96, 96]}}},
    ]


def chapter_keys(win):
    """The chapter's keys above the win panel's card: one more fills at each win."""
    # Smaller than the template's, to fit between the HUD's top bar and the card.
    overrides = {":UiRect": fields(rect((0.5, 0.5), (0, 372), (270, 50))),
                 ":KeysComponent": {"gameControl": "GameControl"}}
    for i in range(5):
        overrides["Key%d:UiRect" % i] = fields(rect((0.5, 0.5), (52 * (i - 2), 0), (36, 46)))
    win["children"].append({"template": "templates/key_display.json", "name": "Keys",
                            "overrides": overrides})


def card_pictures(hud):
    """Each granted card shows its own picture rather than a plain tint, in a
    square box as the pictures are drawn."""
    for card in child(hud, "Cards")["children"]:
        component(card, "UiRect")["sizeDelta"] = [52, 52]
        picture = component(card, "Image")
        picture["sprite"] = "keycard_" + card["name"][len("Card_"):]
        picture["color"] = "#ffffffff"


def kill_shake(camera):
    """The follow camera's noise channel, shaken for a moment by each kill tap."""
    camera["components"] += [{"type": "CameraNoise", "amplitudeGain": 0},
                             {"type": "CameraShake", "virtualCamera": camera["name"]}]


def add_level_pieces(scene):
    top = {o["name"]: o for o in scene["objects"]}
    canvas = child(top["GameControl"], "Canvas")
    loss_sequence(child(canvas, "LoosePanel"))
    chapter_keys(child(canvas, "WinPanel"))
    card_pictures(child(canvas, "Hud"))
    kill_shake(top["Player Camera"])
