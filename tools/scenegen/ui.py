# Helpers that build scene JSON for interface objects and format it compactly.
import json

WIDTH = 110

def one_line(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))

def packed(d, indent):
    """A dict of short values, as many per line as fit, continued one column in."""
    parts = [json.dumps(k) + ": " + one_line(v) for k, v in d.items()]
    if any(indent + 2 + len(p) > WIDTH for p in parts):
        return None
    lines, cur = [], "{"
    for p in parts:
        if cur == "{":
            cur += p
        elif indent + len(cur) + 2 + len(p) + 2 <= WIDTH:
            cur += ", " + p
        else:
            lines.append(cur + ",")
            cur = " " + p
    lines.append(cur + "}")
    return ("\n" + " " * indent).join(lines)

def dump(v, indent=0, lead=0):
    """`lead`: characters already on the line before the value (a key)."""
    one = one_line(v)
    if len(one) + indent + lead <= WIDTH or not isinstance(v, (dict, list)) or not v:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, list):
        items = [pad + dump(x, indent + 2) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    if not any(isinstance(x, dict) or (isinstance(x, list) and any(isinstance(y, (dict, list)) for y in x))
               for x in v.values()):
        p = packed(v, indent)
        if p:
            return p
    items = []
    for k, x in v.items():
        key = json.dumps(k) + ": "
        if len(pad) + len(key) + len(one_line(x)) <= WIDTH:
            items.append(pad + key + one_line(x))
        else:
            items.append(pad + key + dump(x, indent + 2, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"

def write(path, scene):
    with open(path, "w") as f:
        f.write(dump(scene) + "\n")

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    """A UiRect naming only the values that differ from the defaults."""
    r = {"type": "UiRect"}
    anchor_max = anchor_max or anchor
    if tuple(anchor) != (0.5, 0.5) or tuple(anchor_max) != (0.5, 0.5):
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor_max)
    if pivot:
        r["pivot"] = list(pivot)
    if tuple(pos) != (0, 0):
        r["anchoredPosition"] = list(pos)
    if tuple(size) != (100, 100):
        r["sizeDelta"] = list(size)
    return r

def stretch(inset=0):
    return rect((0, 0), (0, 0), (-2 * inset, -2 * inset), (1, 1))

def obj(name, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o

def image(color, raycast=True, **fields):
    c = {"type": "Image", "color": color}
    if not raycast:
        c["raycastTarget"] = False
    c.update(fields)
    return c

def text(value, size, color="#ffffffff", align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}

def label(name, value, size, r, color="#ffffffff", align="MiddleCenter", active=True):
    return obj(name, [r, text(value, size, color, align)], active=active)

def instance(template, name, overrides, children=(), active=True, components=()):
    o = {"template": template, "name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    o["overrides"] = overrides
    return o


def fields(component):
    return {k: v for k, v in component.items() if k != "type"}


def button(name, caption, calls, r, color="#2e86deff", caption_size=34, children=(), active=True,
           extra_components=(), caption_name="Label"):
    """A button on the rounded button picture, sliced so its corners keep their shape."""
    kids = []
    if caption is not None:
        kids.append(label(caption_name, caption, caption_size, stretch()))
    kids.extend(children)
    return instance("scenes/parts/button.json", name, {
        ":UiRect": fields(r),
        ":Image": {"imageType": "Sliced", "color": color},
        ":Button": {"onClick": calls},
    }, kids, active, extra_components)


def panel(name, r, color, children=(), active=True):
    """A box on the rounded panel picture."""
    return instance("scenes/parts/panel.json", name, {
        ":UiRect": fields(r), ":Image": {"imageType": "Sliced", "color": color}}, children, active)


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c

def canvas(sort=0):
    """The screens are laid out for a 540 x 960 portrait screen; expanding keeps
    all of that on a window of any shape (a wide one shows more at the sides, a
    narrow one more above and below)."""
    return {"type": "Canvas", "sortOrder": sort, "expand": True}
