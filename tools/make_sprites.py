#!/usr/bin/env python3
"""Draws the interface pictures under assets/sprites/ (standard library only).

Every picture is a stack of shapes given by signed distance functions, so
edges are anti-aliased without supersampling. Pictures meant to be tinted
(buttons, panels, rings, icons) are white; the coin, key card and lock carry
their own colours. Pictures drawn sliced get a border file next to them
(<name>.json, {"border": [left, bottom, right, top]} in texels).

    python3 tools/make_sprites.py [OUTPUT_DIR]
"""

import json
import math
import os
import struct
import sys
import zlib

# --- PNG output --------------------------------------------------------------


def write_png(path, width, height, rgba):
    """rgba: bytearray of width * height * 4, top row first."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # filter: none
        raw.extend(rgba[y * stride:(y + 1) * stride])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- Distance functions (pixels; negative inside) -----------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius

    return d


def polygon(points):
    """Any simple polygon, given by its corners."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def arc(cx, cy, r, half_width, start_deg, end_deg):
    """A ring limited to the angles from start to end (counter-clockwise, y down
    turned to y up so angles read as usual)."""
    band = ring(cx, cy, r, half_width)
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def d(x, y):
        a = math.atan2(cy - y, x - cx)
        span = (a1 - a0) % (2 * math.pi)
        rel = (a - a0) % (2 * math.pi)
        if rel <= span:
            return band(x, y)
        # Outside the angles: distance to the nearer round end.
        ends = [(cx + r * math.cos(t), cy - r * math.sin(t)) for t in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width

    return d


def star(cx, cy, outer, inner, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + math.pi * i / points + turn
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


# --- Painting -----------------------------------------------------------------


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        self.tinted = False

    def paint(self, shape, colour, alpha=1.0):
        """Lays the shape over the picture in a straight-alpha 'over'."""
        r, g, b = colour
        for y in range(self.h):
            for x in range(self.w):
                cover = min(max(0.5 - shape(x + 0.5, y + 0.5), 0.0), 1.0) * alpha
                p = self.px[y * self.w + x]
                if p[3] == 0 and not self.tinted:
                    p[0], p[1], p[2] = r, g, b  # transparent texels take the colour: no dark fringes
                if cover <= 0:
                    continue
                out_a = cover + p[3] * (1 - cover)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cover + p[i] * p[3] * (1 - cover)) / out_a
                p[3] = out_a
        self.tinted = True

    def shade(self, top, bottom):
        """Multiplies a vertical gradient into the picture's colour."""
        for y in range(self.h):
            k = top + (bottom - top) * y / max(self.h - 1, 1)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                p[0], p[1], p[2] = p[0] * k, p[1] * k, p[2] * k

    def save(self, path):
        out = bytearray()
        for p in self.px:
            out.extend(int(round(min(max(c, 0.0), 1.0) * 255)) for c in p)
        write_png(path, self.w, self.h, out)


def hexcolour(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255 for i in (0, 2, 4))


WHITE = (1.0, 1.0, 1.0)

# --- The pictures -------------------------------------------------------------


def make_button():
    # A pill with a slightly darker lower lip, white so buttons tint it.
    p = Picture(192, 96)
    p.paint(rounded_rect(2, 6, 190, 94, 30), (0.78, 0.78, 0.78))
    p.paint(rounded_rect(2, 2, 190, 88, 30), WHITE)
    return p, [36, 40, 36, 36]


def make_panel():
    p = Picture(128, 128)
    p.paint(rounded_rect(2, 2, 126, 126, 28), WHITE)
    return p, [40, 40, 40, 40]


def make_circle():
    p = Picture(128, 128)
    p.paint(circle(64, 64, 61), WHITE)
    return p, None


def make_ring():
    p = Picture(128, 128)
    p.paint(ring(64, 64, 56, 5), WHITE)
    p.paint(circle(64, 64, 50), WHITE, 0.18)
    return p, None


def make_coin():
    p = Picture(128, 128)
    gold, dark, light = hexcolour("#f7c531"), hexcolour("#c98a12"), hexcolour("#ffe27a")
    p.paint(circle(64, 68, 58), dark)
    p.paint(circle(64, 62, 58), gold)
    p.paint(ring(64, 62, 45, 4), dark)
    p.paint(star(64, 64, 30, 13), light)
    return p, None


def make_play():
    p = Picture(128, 128)
    p.paint(rounded_tri([(40, 26), (104, 64), (40, 102)], 6), WHITE)
    return p, None


def rounded_tri(points, radius):
    # Shrink by the radius, then grow the distance back: round corners.
    cx = sum(x for x, _ in points) / 3
    cy = sum(y for _, y in points) / 3
    shrunk = [(cx + (x - cx) * 0.86, cy + (y - cy) * 0.86) for x, y in points]
    base = polygon(shrunk)
    return lambda x, y: base(x, y) - radius


def make_retry():
    p = Picture(128, 128)
    # A ring open at the top right, its arrowhead turning clockwise.
    p.paint(union(arc(64, 68, 36, 9, 100, 375),
                  polygon([(50, 10), (50, 54), (84, 32)])), WHITE)
    return p, None


def make_next():
    p = Picture(128, 128)
    chevron = lambda ox: polygon([(ox, 26), (ox + 22, 26), (ox + 56, 64), (ox + 22, 102), (ox, 102),
                                  (ox + 34, 64)])
    p.paint(union(chevron(22), chevron(58)), WHITE)
    return p, None


def make_keycard():
    p = Picture(128, 128)
    p.paint(rounded_rect(14, 30, 114, 98, 12), hexcolour("#2c6fd6"))
    p.paint(rounded_rect(14, 44, 114, 56, 0), hexcolour("#1b3f7a"))
    p.paint(rounded_rect(26, 66, 48, 86, 4), hexcolour("#f3cf5a"))
    p.paint(rounded_rect(58, 70, 102, 76, 3), WHITE, 0.8)
    p.paint(rounded_rect(58, 80, 90, 86, 3), WHITE, 0.6)
    return p, None


def make_lock():
    p = Picture(128, 128)
    body, shackle, hole = hexcolour("#f2b233"), hexcolour("#9aa3b5"), hexcolour("#6b4a12")
    p.paint(intersect(ring(64, 52, 26, 7), lambda x, y: y - 62), shackle)
    p.paint(rounded_rect(28, 58, 100, 114, 12), body)
    p.paint(union(circle(64, 80, 8), rounded_rect(60, 82, 68, 100, 3)), hole)
    return p, None


def make_kill():
    # A short blade: the kill button's mark.
    p = Picture(128, 128)
    blade = polygon([(96, 14), (108, 20), (60, 78), (48, 68)])
    guard = polygon([(38, 62), (46, 54), (74, 82), (66, 90)])
    grip = polygon([(46, 80), (54, 88), (30, 112), (22, 104)])
    p.paint(union(blade, guard, grip, circle(24, 110, 7)), WHITE)
    return p, None


def make_star():
    p = Picture(128, 128)
    base = star(64, 68, 58, 25)
    p.paint(lambda x, y: base(x, y) - 3, WHITE)
    return p, None


def make_card(colour, stripe):
    def make():
        p = Picture(128, 128)
        p.paint(rounded_rect(14, 30, 114, 98, 12), hexcolour(colour))
        p.paint(rounded_rect(14, 44, 114, 56, 0), hexcolour(stripe))
        p.paint(rounded_rect(26, 66, 48, 86, 4), hexcolour("#f3cf5a"))
        p.paint(rounded_rect(58, 70, 102, 76, 3), WHITE, 0.8)
        p.paint(rounded_rect(58, 80, 90, 86, 3), WHITE, 0.6)
        return p, None
    return make


def make_key():
    # A key slot of the chapter display: white so the slot's image tints it.
    p = Picture(96, 128)
    p.paint(ring(48, 36, 24, 8), WHITE)
    p.paint(rounded_rect(42, 56, 54, 118, 3), WHITE)
    p.paint(rounded_rect(54, 88, 72, 98, 2), WHITE)
    p.paint(rounded_rect(54, 106, 66, 116, 2), WHITE)
    return p, None


def make_glow():
    # Soft rays around a bright core, for spinning glows behind pickups.
    p = Picture(128, 128)
    for i in range(8):
        a = math.pi * i / 4
        tip = (64 + 60 * math.cos(a), 64 + 60 * math.sin(a))
        l = (64 + 14 * math.cos(a + 0.5), 64 + 14 * math.sin(a + 0.5))
        r = (64 + 14 * math.cos(a - 0.5), 64 + 14 * math.sin(a - 0.5))
        p.paint(polygon([l, tip, r]), WHITE, 0.45)
    for radius, alpha in ((30, 0.25), (20, 0.45), (12, 0.9)):
        p.paint(circle(64, 64, radius), WHITE, alpha)
    return p, None


def make_confirm():
    p = Picture(128, 128)
    p.paint(polygon([(18, 66), (34, 50), (54, 70), (96, 26), (112, 42), (54, 102)]), WHITE)
    return p, None


def make_back():
    p, border = make_next()
    p.px = [p.px[y * p.w + (p.w - 1 - x)] for y in range(p.h) for x in range(p.w)]
    return p, border


def make_death(frame):
    # Four frames of a cross that pulses and turns: the loss panel's loop.
    def make():
        p = Picture(128, 128)
        turn = math.pi / 4 + frame * math.pi / 16
        half = 44 + 6 * (frame % 2)
        bars = []
        for a in (turn, turn + math.pi / 2):
            dx, dy = math.cos(a), math.sin(a)
            nx, ny = -dy * 9, dx * 9
            bars.append(polygon([(64 - dx * half + nx, 64 - dy * half + ny), (64 + dx * half + nx, 64 + dy * half + ny),
                                 (64 + dx * half - nx, 64 + dy * half - ny), (64 - dx * half - nx, 64 - dy * half - ny)]))
        p.paint(union(*bars), hexcolour("#e74c3c"))
        return p, None
    return make


def speaker(p):
    p.paint(union(rounded_rect(18, 48, 46, 80, 4), polygon([(40, 50), (72, 22), (72, 106), (40, 78)])),
            WHITE)


def make_sound_on():
    # The pause menu's sound switch, on: a speaker with its waves.
    p = Picture(128, 128)
    speaker(p)
    p.paint(union(arc(72, 64, 20, 5, -50, 50), arc(72, 64, 38, 5, -50, 50)), WHITE)
    return p, None


def make_sound_off():
    # Off: the speaker crossed out.
    p = Picture(128, 128)
    speaker(p)
    p.paint(union(polygon([(84, 44), (90, 38), (118, 84), (112, 90)]),
                  polygon([(112, 38), (118, 44), (90, 90), (84, 84)])), WHITE)
    return p, None


PICTURES = {
    "button": make_button,
    "panel": make_panel,
    "circle": make_circle,
    "ring": make_ring,
    "coin": make_coin,
    "play": make_play,
    "retry": make_retry,
    "next": make_next,
    "keycard": make_keycard,
    "lock": make_lock,
    "kill": make_kill,
    "star": make_star,
    "keycard_red": make_card("#e74c3c", "#8e2a20"),
    "keycard_blue": make_card("#2c6fd6", "#1b3f7a"),
    "keycard_white": make_card("#ecf0f1", "#9aa3b5"),
    "key": make_key,
    "glow": make_glow,
    "confirm": make_confirm,
    "back": make_back,
    "death0": make_death(0),
    "death1": make_death(1),
    "death2": make_death(2),
    "death3": make_death(3),
    "sound_on": make_sound_on,
    "sound_off": make_sound_off,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sprites")
    os.makedirs(out, exist_ok=True)
    for name, make in PICTURES.items():
        picture, border = make()
        picture.save(os.path.join(out, name + ".png"))
        side = os.path.join(out, name + ".json")
        if border:
            with open(side, "w") as f:
                json.dump({"border": border}, f)
                f.write("\n")
        elif os.path.exists(side):
            os.remove(side)
        print(f"{name}.png {picture.w}x{picture.h}")


if __name__ == "__main__":
    main()
