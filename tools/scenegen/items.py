# The catalogue's items as models: hats and glasses on the head, pets, body
# materials, and the characters that wear them outside play (the shop
# character and the preview character). It also gives the player template its
# item children and its skin applier, leaving the rest of that file as it is;
# run it again after the player template changes:
#
#   python3 tools/scenegen/items.py
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

# Plain colours of the item models (assets/materials/item_<name>.json).
COLOURS = {
    "red": "#d63c3c", "blue": "#2f6fd6", "green": "#3aa655", "gold": "#f0b92b",
    "black": "#23252b", "white": "#f2f2f2", "brown": "#8a5a33", "grey": "#8f969e",
    "silver": "#c8ced6", "orange": "#f08a24", "purple": "#8e52c9", "pink": "#f29bb7",
    "glass": "#5fc2f5", "dark_glass": "#26313d", "steel": "#9aa4ad", "cream": "#f5e6c8",
}

# Body materials, named after the body skin records.
BODY = {
    "Skin_Red": "#d9383a", "Skin_Blue": "#2a5fd0", "Skin_Green": "#36a852",
    "Skin_Gold": "#e9b523", "Skin_Camo": "#5f7040", "Skin_Ninja": "#1d1f24",
    "Skin_Iron": "#b3262b", "Skin_Thunder": "#3d4e6b", "Skin_Captain": "#2c4aa0",
    "Skin_Gogo": "#e2b81e",
}


def part(mesh, pos, scale, colour, rot=None, name=None):
    p = {"mesh": mesh, "pos": pos, "scale": scale, "colour": colour}
    if rot:
        p["rot"] = rot
    if name:
        p["name"] = name
    return p


# Hats, placed on the head (the face ball's top is about 0.28 above the head).
HATS = {
    "Cap": [part("dome", [0, 0.2, 0], [0.54, 0.3, 0.54], "red"),
            part("cube", [0, 0.2, 0.22], [0.34, 0.03, 0.22], "red")],
    "Cowboy_Hat": [part("lowcylinder", [0, 0.22, 0], [0.8, 0.03, 0.8], "brown"),
                   part("lowcylinder", [0, 0.33, 0], [0.42, 0.22, 0.42], "brown")],
    "Top_Hat": [part("lowcylinder", [0, 0.24, 0], [0.62, 0.03, 0.62], "black"),
                part("lowcylinder", [0, 0.44, 0], [0.4, 0.4, 0.4], "black"),
                part("lowcylinder", [0, 0.3, 0], [0.41, 0.06, 0.41], "red")],
    "Beanie": [part("dome", [0, 0.16, 0], [0.56, 0.38, 0.56], "green"),
               part("lowsphere", [0, 0.36, 0], [0.12, 0.12, 0.12], "white")],
    "Crown": [part("lowcylinder", [0, 0.3, 0], [0.42, 0.14, 0.42], "gold"),
              part("cone", [0.15, 0.42, 0], [0.08, 0.14, 0.08], "gold"),
              part("cone", [-0.15, 0.42, 0], [0.08, 0.14, 0.08], "gold"),
              part("cone", [0, 0.42, 0.15], [0.08, 0.14, 0.08], "gold"),
              part("cone", [0, 0.42, -0.15], [0.08, 0.14, 0.08], "gold")],
    "Viking_Helmet": [part("dome", [0, 0.18, 0], [0.58, 0.36, 0.58], "grey"),
                      part("cone", [0.3, 0.32, 0], [0.1, 0.26, 0.1], "cream", [0, 0, -40]),
                      part("cone", [-0.3, 0.32, 0], [0.1, 0.26, 0.1], "cream", [0, 0, 40])],
    "Chef_Hat": [part("lowcylinder", [0, 0.28, 0], [0.42, 0.16, 0.42], "white"),
                 part("lowsphere", [0, 0.46, 0], [0.5, 0.3, 0.5], "white")],
    # The special packages' hats.
    "Iron_Helmet": [part("ball", [0, 0.06, 0.01], [0.56, 0.54, 0.56], "red"),
                    part("cube", [0, 0.05, 0.25], [0.36, 0.16, 0.04], "gold")],
    "Thor_Helmet": [part("dome", [0, 0.16, 0], [0.58, 0.36, 0.58], "silver"),
                    part("wedge", [0.3, 0.24, 0], [0.04, 0.2, 0.24], "white", [0, 0, -20]),
                    part("wedge", [-0.3, 0.24, 0], [0.04, 0.2, 0.24], "white", [0, 0, 20])],
    "Captain_Helmet": [part("dome", [0, 0.14, 0], [0.56, 0.4, 0.56], "blue"),
                       part("star", [0, 0.2, 0.27], [0.14, 0.14, 0.04], "white", [-25, 0, 0])],
    "Gogo_Mask": [part("cube", [0, 0.04, 0.22], [0.44, 0.14, 0.06], "black"),
                  part("dome", [0, 0.2, 0], [0.54, 0.28, 0.54], "gold")],
}

# Glasses, on the face just in front of the visor.
GLASSES = {
    "Glasses_Round": [part("lowcylinder", [0.1, 0.04, 0.29], [0.14, 0.02, 0.14], "dark_glass",
                           [90, 0, 0]),
                      part("lowcylinder", [-0.1, 0.04, 0.29], [0.14, 0.02, 0.14], "dark_glass",
                           [90, 0, 0])],
    "Glasses_Sun": [part("cube", [0, 0.04, 0.29], [0.42, 0.1, 0.03], "black")],
    "Glasses_Star": [part("star", [0.1, 0.05, 0.29], [0.16, 0.16, 0.03], "pink"),
                     part("star", [-0.1, 0.05, 0.29], [0.16, 0.16, 0.03], "pink")],
    "Glasses_Visor": [part("cube", [0, 0.05, 0.29], [0.46, 0.12, 0.04], "glass")],
}

# Pets: small animals beside the character.
PETS = {
    "Pet_Cat": [part("pill", [0, 0.18, 0], [0.22, 0.16, 0.32], "orange"),
                part("lowsphere", [0, 0.34, 0.16], [0.2, 0.2, 0.2], "orange"),
                part("cone", [0.06, 0.46, 0.16], [0.05, 0.08, 0.05], "orange"),
                part("cone", [-0.06, 0.46, 0.16], [0.05, 0.08, 0.05], "orange")],
    "Pet_Dog": [part("pill", [0, 0.2, 0], [0.24, 0.18, 0.36], "brown"),
                part("lowsphere", [0, 0.36, 0.18], [0.22, 0.22, 0.24], "brown"),
                part("cube", [0.1, 0.38, 0.16], [0.04, 0.14, 0.08], "black"),
                part("cube", [-0.1, 0.38, 0.16], [0.04, 0.14, 0.08], "black")],
    "Pet_Drone": [part("lowcylinder", [0, 0.6, 0], [0.3, 0.06, 0.3], "steel"),
                  part("lowsphere", [0, 0.54, 0], [0.16, 0.12, 0.16], "blue"),
                  part("cube", [0, 0.64, 0], [0.5, 0.02, 0.04], "black")],
    "Pet_Owl": [part("ball", [0, 0.24, 0], [0.26, 0.32, 0.24], "purple"),
                part("lowsphere", [0.05, 0.3, 0.1], [0.08, 0.08, 0.04], "white"),
                part("lowsphere", [-0.05, 0.3, 0.1], [0.08, 0.08, 0.04], "white")],
}


def model_object(name, parts, active=False, position=None):
    kids = []
    for i, p in enumerate(parts):
        o = {"name": p.get("name", "Part%d" % (i + 1)), "position": p["pos"], "scale": p["scale"]}
        if "rot" in p:
            o["rotation"] = p["rot"]
        o["components"] = [{"type": "MeshFilter", "mesh": p["mesh"]},
                           {"type": "MeshRenderer", "materials": ["item_" + p["colour"]]}]
        kids.append(o)
    o = {"name": name}
    if not active:
        o["active"] = False
    if position:
        o["position"] = position
    o["children"] = kids
    return o


def find(o, name):
    if o["name"] == name:
        return o
    for c in o.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def replace_child(parent, child):
    kids = parent.setdefault("children", [])
    for i, c in enumerate(kids):
        if c["name"] == child["name"]:
            kids[i] = child
            return
    kids.append(child)


def replace_component(o, component):
    comps = o.setdefault("components", [])
    for i, c in enumerate(comps):
        if c["type"] == component["type"]:
            comps[i] = component
            return
    comps.append(component)


HEAD = "Model/Rig/Body/Head"
GRIP = "Model/Rig/Body/ArmR/Grip"


def item_lists(model, prefix=""):
    """The applier's model lists for a model built from the player's Model."""
    grip = find(model, "Grip")
    weapons = [prefix + GRIP + "/Weopen/" + w["name"] for w in find(grip, "Weopen")["children"]]
    weapons += [prefix + GRIP + "/DiscObject/" + w["name"]
                for w in find(grip, "DiscObject")["children"]]
    return {
        "HatObject": [prefix + HEAD + "/Hats/" + n for n in HATS],
        "GlasesObject": [prefix + HEAD + "/Glasses/" + n for n in GLASSES],
        "Weopen": weapons,
        "SkinsObjetcs": [prefix + p for p in ("Model/Rig/Body/Torso", "Model/Rig/Body/ArmL/Sleeve",
                                              "Model/Rig/Body/ArmR/Sleeve")],
        "UsefulMaterial": list(BODY),
        "DefaultSkin": "player_body",
        "skins": "catalogue",
    }


def dress_model(model):
    """Adds the hats and glasses to a copy of the player's Model."""
    head = find(model, "Head")
    replace_child(head, {"name": "Hats", "children": [model_object(n, p) for n, p in HATS.items()]})
    replace_child(head, {"name": "Glasses",
                         "children": [model_object(n, p) for n, p in GLASSES.items()]})


def magic():
    """The effect shown while a package trial is put on: a glowing ring and star."""
    return {"name": "Magic", "active": False, "children": [
        {"name": "Ring", "position": [0, 0.05, 0], "scale": [1.6, 0.04, 1.6],
         "components": [{"type": "MeshFilter", "mesh": "lowcylinder"},
                        {"type": "MeshRenderer", "materials": ["item_magic"]}]},
        {"name": "Star", "position": [0, 2.3, 0], "scale": [0.4, 0.4, 0.08],
         "components": [{"type": "MeshFilter", "mesh": "star"},
                        {"type": "MeshRenderer", "materials": ["item_gold"]}]}]}


def write_json(path, value):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from ui import dump
    with open(path, "w") as f:
        f.write(dump(value) + "\n")


def display_model(player):
    model = json.loads(json.dumps(find(player, "Model")))
    # Outside play the model only poses: no weapon handlers, no footsteps.
    model["components"] = [c for c in model["components"]
                           if c["type"] in ("Animator", "BlobShadow")]
    dress_model(model)
    return model


def main():
    mats = os.path.join(ASSETS, "materials")
    for name, colour in COLOURS.items():
        write_json(os.path.join(mats, "item_" + name + ".json"), {"color": colour})
    write_json(os.path.join(mats, "item_magic.json"),
               {"color": [1, 0.85, 0.3, 0.55], "shader": "Transparent"})
    for name, colour in BODY.items():
        write_json(os.path.join(mats, name + ".json"), {"color": colour})

    for name, parts in PETS.items():
        pet = model_object(name, parts, active=True)
        pet["components"] = [{"type": "FollowPlayer", "offset": [-1.2, 0, -1.2]},
                             {"type": "BlobShadow", "radius": 0.25, "strength": 0.4}]
        write_json(os.path.join(ASSETS, "templates", "pets", name.lower() + ".json"), pet)

    path = os.path.join(ASSETS, "templates", "player.json")
    with open(path) as f:
        player = json.load(f)

    # The shop character: dressed from the catalogue, pets shown beside it.
    shop = {"name": "ShopCharacter", "children": [display_model(player)]}
    shop["children"].append({"name": "Pets", "position": [0.7, 0, 0.2], "children": [
        model_object(n, p) for n, p in PETS.items()]})
    shop["children"].append(magic())
    lists = item_lists(player)
    lists["Pet"] = ["Pets/" + n for n in PETS]
    shop["components"] = [dict({"type": "SkinSelected", "Magic": "Magic"},
                               **lists)]
    write_json(os.path.join(ASSETS, "templates", "shop_character.json"), shop)

    # The preview character: shows a tapped card's item, one slot per kind.
    preview = json.loads(json.dumps(shop))
    preview["name"] = "PreviewCharacter"
    preview["children"] = [c for c in preview["children"] if c["name"] != "Magic"]
    lists = item_lists(player)
    lists["Pet"] = ["Pets/" + n for n in PETS]
    preview["components"] = [dict({"type": "SwitchSkinSelected"}, **lists)]
    write_json(os.path.join(ASSETS, "templates", "preview_character.json"), preview)

    # The player: items on the head, the follower pet's place, the effect and
    # the applier. Everything else of the template stays as it is.
    dress_model(find(player, "Model"))
    replace_child(player, {"name": "PetPos", "position": [0.8, 0, -0.6]})
    replace_child(player, magic())
    applier = dict({"type": "SkinSelected", "Isplaying": True, "Magic": "Magic",
                    "PetPrefabs": ["@templates/pets/%s.json" % n.lower() for n in PETS],
                    "PetPos": "PetPos"}, **item_lists(player))
    replace_component(player, applier)
    write_json(path, player)


if __name__ == "__main__":
    main()
