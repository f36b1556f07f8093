# The skin scene (build index 1): the shop over the shop character, who wears
# the items in use, and the preview character, who shows a tapped card's item.
import sys
from ui import *
from shop_ui import shop_panel, item_card, timeline
import json, os

out = sys.argv[1]
# Where the labels under the two characters sit, as a share of the screen's
# height from the bottom (348 canvas units below the top of a 960-unit screen).
STAGE_EDGE = 1 - 348 / 960
assets = os.path.dirname(os.path.dirname(os.path.abspath(out)))
write(os.path.join(assets, "templates", "item_card.json"), item_card())
write(os.path.join(assets, "animations", "card_no_coins.timeline.json"), timeline())

scene = {"objects": [
    obj("Main Camera", [{"type": "Camera", "fieldOfView": 40}], tag="MainCamera",
        position=[0, 0.9, -10], rotation=[12, 0, 0]),
    obj("Light", position=[0, 5, -3]),
    obj("Stage", [], [
        obj("Floor", [{"type": "MeshFilter", "mesh": "lowcylinder"},
                      {"type": "MeshRenderer", "materials": ["floor"]}],
            position=[0, -0.05, 0], scale=[5, 0.1, 2.4]),
    ], position=[0, 0, 0]),
    # Both face the camera.
    {"template": "templates/shop_character.json", "name": "ShopCharacter",
     "position": [-1.0, 0, 0], "rotation": [0, 180, 0]},
    {"template": "templates/preview_character.json", "name": "PreviewCharacter",
     "position": [1.0, 0, 0], "rotation": [0, 200, 0]},
    obj("Canvas", [canvas(0), stretch()], [
        # Under the stage's front edge, which the camera keeps at the same share
        # of the screen's height whatever the window's shape.
        label("YouLabel", "You", 24, rect((0.5, STAGE_EDGE), (-125, 0), (160, 36)), "#1e2a3aff"),
        label("PreviewLabel", "Preview", 24, rect((0.5, STAGE_EDGE), (125, 0), (160, 36)),
              "#1e2a3aff"),
        shop_panel("Canvas/Shop", "ShopCharacter",
                   [call("Canvas/Shop:manegerSkins", "LoadPlayScene")]),
    ]),
]}
write(out, scene)
