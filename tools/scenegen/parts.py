# Interface pieces the scenes are built from.
import sys
from ui import *

d = sys.argv[1]
write(d + "button.json", obj("Button", [{"type": "UiRect"}, {"type": "Image", "sprite": "button"},
                                        {"type": "Button"}]))
write(d + "panel.json", obj("Panel", [{"type": "UiRect"}, {"type": "Image", "sprite": "panel"}]))
