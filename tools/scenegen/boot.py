# The first scene: camera and profile (kept as authored), the advertising
# wrapper with the advert screen a window shows, the terms panel and the
# loading animation.
import json, sys
from ui import *

out = sys.argv[1]
# The camera and the profile are kept as authored, text and all.
original = open(out).read()
old = json.loads(original)
assert [o["name"] for o in old["objects"][:2]] == ["Main Camera", "Profile"]
# Only the first two objects' lines: the rest of the file is this script's own
# output, written again below.
lines = original.splitlines()
starts = [i for i, line in enumerate(lines) if line.startswith("    {")]
end = starts[2] if len(starts) > 2 else len(lines) - 2
kept_text = "\n".join(lines[2:end])
if kept_text.endswith(","):
    kept_text = kept_text[:-1]
camera, profile = "@KEEP1@", "@KEEP2@"

terms_body = ("Sightline keeps your progress on this device and shows adverts from an "
              "advertising partner. By playing you accept the terms of use.")

terms = obj("Terms", [stretch(), image("#00000099")], [
    panel("Box", rect(size=(480, 600)), "#f4f1eaff", [
        label("Title", "Terms of use", 40, rect((0.5, 1), (0, -60), (440, 60)), "#1e2a3aff"),
        label("Body", terms_body, 22, rect((0.5, 1), (0, -200), (440, 180)), "#333c47ff"),
        button("FullTerms", "Read the full terms", [call("levelManagment", "OpenUrl")],
               rect((0.5, 0), (0, 210), (360, 70)), color="#00000000", caption_size=26),
        button("Accept", "Accept", [call("levelManagment", "AcceptTerms")],
               rect((0.5, 0), (0, 90), (320, 110)), color="#27ae60ff", caption_size=40),
    ]),
], active=False)
# The link reads as a link: blue text, no button face.
terms["children"][0]["children"][2]["children"][0]["components"][1]["color"] = "#2e86deff"

loading = obj("Loading", [stretch(), {"type": "LoadingAnimation", "bar": "Front/Loading/Bar/Fill",
                                      "period": 1.25}], [
    label("Text", "Loading...", 34, rect((0.5, 0.5), (0, -120), (400, 60))),
    obj("Bar", [rect((0.5, 0.5), (0, -190), (400, 28)), image("#ffffff33", raycast=False)], [
        obj("Fill", [stretch(), image("#f5c542ff", raycast=False, fillAmount=0)]),
    ]),
], active=False)

front = obj("Front", [canvas(0), stretch(), image("#1e2a3aff")], [
    label("Title", "SIGHTLINE", 72, rect((0.5, 0.5), (0, 220), (520, 110)), "#f5c542ff"),
    label("Tagline", "stay out of sight", 28, rect((0.5, 0.5), (0, 150), (520, 50)), "#c8d1dcff"),
    terms,
    loading,
])

AS = "AdsManager/AdvertScreen"


def banner(name, anchor):
    """The standard banner's strip; a picture only, so drags there still reach the joystick."""
    return obj(name, [rect((0, anchor), (0, 25 - 50 * anchor), (0, 50), (1, anchor)),
                      image("#f4f1eaff", raycast=False)], [
        label("Text", "Advertisement", 22, stretch(), "#7f8c8dff"),
    ], active=False)


# What a window shows of the adverts (headless runs leave it hidden): the
# playing advert over everything, with its time left and a close button, and
# the banner. It lives under the wrapper, which survives scene loads.
advert_screen = obj("AdvertScreen", [canvas(300), stretch(),
                                     {"type": "AdvertScreen", "Panel": AS + "/Playing",
                                      "KindText": AS + "/Playing/Kind", "TimeText": AS + "/Playing/Time",
                                      "BannerBottom": AS + "/BannerBottom", "BannerTop": AS + "/BannerTop"}], [
    obj("Playing", [stretch(), image("#000000f2")], [
        label("Kind", "Video", 56, rect((0.5, 0.5), (0, 80), (480, 90)), "#f5c542ff"),
        label("Time", "", 40, rect((0.5, 0.5), (0, -10), (480, 60)), "#c8d1dcff"),
        button("Close", "X", [call(AS + ":AdvertScreen", "Close")],
               rect((1, 1), (-50, -50), (70, 70)), color="#ffffff33", caption_size=36),
    ], active=False),
    banner("BannerBottom", 0),
    banner("BannerTop", 1),
])

scene = {"objects": [
    camera,
    profile,
    obj("AdsManager", [{"type": "AdsManager", "key": "", "canShowInter": True,
                        "settings": "settings"}], [advert_screen]),
    obj("levelManagment", [{"type": "levelManagment", "TermsOf": "Front/Terms",
                            "Animation": "Front/Loading", "settings": "settings"}]),
    front,
]}
text = dump(scene) + "\n"
text = text.replace('    "@KEEP1@",\n    "@KEEP2@"', kept_text)
assert "@KEEP" not in text
open(out, "w").write(text)
json.loads(text)
