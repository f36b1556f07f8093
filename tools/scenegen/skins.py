# The skin scene until the shop exists: a camera and a way back.
import sys
from ui import *

scene = {"objects": [
    obj("Main Camera", [{"type": "Camera"}], tag="MainCamera", position=[0, 12, -9],
        rotation=[50, 0, 0]),
    obj("Shell", [{"type": "SkinSceneShell"}]),
    obj("Canvas", [canvas(0), stretch(), image("#1e2a3aff")], [
        label("Title", "Skins", 64, rect((0.5, 0.5), (0, 260), (480, 100)), "#f5c542ff"),
        label("Soon", "The shop opens soon", 30, rect((0.5, 0.5), (0, 120), (480, 60)), "#c8d1dcff"),
        button("Back", "Back", [call("Shell", "Back")], rect((0.5, 0.5), (0, -120), (320, 110)),
               color="#27ae60ff", caption_size=44),
    ]),
]}
write(sys.argv[1], scene)
