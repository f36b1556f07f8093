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


# --- Shop tabs and item icons ---------------------------------------------------


def make_tab_on():
    # The selected tab: a filled pill (tinted by nothing: white on the bar).
    p = Picture(96, 48)
    p.paint(rounded_rect(1, 1, 95, 47, 16), hexcolour("#f5c542"))
    return p, [20, 20, 20, 20]


def make_tab_off():
    p = Picture(96, 48)
    p.paint(rounded_rect(1, 1, 95, 47, 16), hexcolour("#9fb0c4"))
    p.paint(rounded_rect(5, 5, 91, 43, 12), hexcolour("#dce4ee"))
    return p, [20, 20, 20, 20]


S = 96  # icon size


def icon(draw, *colours):
    def make():
        p = Picture(S, S)
        draw(p, *[hexcolour(c) for c in colours])
        return p, None
    return make


def hat_cap(p, c):
    p.paint(intersect(circle(44, 62, 30), lambda x, y: y - 60), c)
    p.paint(rounded_rect(40, 56, 88, 66, 5), c)


def hat_brimmed(p, c, brim, crown_w, crown_h, band=None):
    p.paint(rounded_rect(48 - brim, 66, 48 + brim, 76, 5), c)
    p.paint(rounded_rect(48 - crown_w, 68 - crown_h, 48 + crown_w, 70, 6), c)
    if band:
        p.paint(rounded_rect(48 - crown_w, 58, 48 + crown_w, 64, 0), band)


def hat_beanie(p, c):
    p.paint(intersect(circle(48, 66, 32), lambda x, y: y - 70), c)
    p.paint(rounded_rect(14, 62, 82, 74, 5), c)
    p.paint(circle(48, 28, 8), WHITE)


def hat_crown(p, c):
    p.paint(polygon([(14, 74), (14, 30), (31, 52), (48, 24), (65, 52), (82, 30), (82, 74)]), c)
    p.paint(circle(48, 62, 6), hexcolour("#d63c3c"))


def hat_viking(p, c, horn):
    p.paint(polygon([(14, 52), (4, 20), (26, 44)]), horn)
    p.paint(polygon([(82, 52), (92, 20), (70, 44)]), horn)
    p.paint(intersect(circle(48, 70, 34), lambda x, y: y - 72), c)


def hat_chef(p, c):
    p.paint(union(circle(32, 36, 16), circle(48, 28, 18), circle(64, 36, 16)), c)
    p.paint(rounded_rect(26, 38, 70, 76, 4), c)
    p.paint(rounded_rect(26, 66, 70, 70, 0), hexcolour("#c8ced6"))


def pet_cat(p, c):
    p.paint(union(circle(48, 56, 28), polygon([(22, 46), (26, 14), (44, 32)]),
                  polygon([(74, 46), (70, 14), (52, 32)])), c)
    p.paint(union(circle(38, 52, 4), circle(58, 52, 4)), hexcolour("#23252b"))


def pet_dog(p, c):
    p.paint(circle(48, 54, 28), c)
    p.paint(union(rounded_rect(14, 30, 28, 66, 7), rounded_rect(68, 30, 82, 66, 7)),
            hexcolour("#5b3a20"))
    p.paint(union(circle(38, 50, 4), circle(58, 50, 4), circle(48, 64, 6)), hexcolour("#23252b"))


def pet_drone(p, c):
    p.paint(rounded_rect(20, 44, 76, 58, 7), c)
    for x in (20, 76):
        p.paint(rounded_rect(x - 16, 34, x + 16, 38, 2), hexcolour("#23252b"))
    p.paint(circle(48, 60, 10), hexcolour("#2f6fd6"))


def pet_owl(p, c):
    p.paint(union(circle(48, 56, 30), polygon([(22, 34), (26, 14), (40, 28)]),
                  polygon([(74, 34), (70, 14), (56, 28)])), c)
    p.paint(union(circle(36, 48, 10), circle(60, 48, 10)), WHITE)
    p.paint(union(circle(36, 48, 4), circle(60, 48, 4)), hexcolour("#23252b"))
    p.paint(polygon([(44, 60), (52, 60), (48, 68)]), hexcolour("#f0b92b"))


def body(p, c):
    p.paint(circle(48, 24, 14), hexcolour("#f1c7a0"))
    p.paint(rounded_rect(24, 40, 72, 82, 14), c)
    p.paint(union(rounded_rect(12, 42, 24, 72, 6), rounded_rect(72, 42, 84, 72, 6)), c)


def glasses_round(p, c):
    p.paint(union(ring(28, 50, 15, 3), ring(68, 50, 15, 3), rounded_rect(42, 46, 54, 50, 2)), c)
    p.paint(union(circle(28, 50, 12), circle(68, 50, 12)), c, 0.35)


def glasses_sun(p, c):
    p.paint(union(rounded_rect(10, 38, 44, 60, 8), rounded_rect(52, 38, 86, 60, 8),
                  rounded_rect(40, 40, 56, 45, 2)), c)


def glasses_star(p, c):
    p.paint(union(star(28, 50, 20, 9), star(68, 50, 20, 9), rounded_rect(40, 46, 56, 50, 2)), c)


def glasses_visor(p, c):
    p.paint(rounded_rect(8, 38, 88, 62, 11), c)
    p.paint(rounded_rect(14, 42, 60, 48, 3), WHITE, 0.5)


def knife(p, c, width=8, length=54):
    p.paint(polygon([(22, 74), (22 + length, 74 - length), (22 + length + 4, 74 - length - 2),
                     (26 + width, 78)]), c)
    p.paint(rounded_rect(10, 72, 30, 86, 4), hexcolour("#5b3a20"))


def butcher(p, c):
    p.paint(rounded_rect(30, 20, 82, 58, 4), c)
    p.paint(circle(72, 30, 4), hexcolour("#23252b"))
    p.paint(rounded_rect(12, 44, 34, 56, 4), hexcolour("#5b3a20"))


def disc(p, c):
    p.paint(circle(48, 48, 36), c)
    p.paint(circle(48, 48, 12), hexcolour("#23252b"))
    p.paint(ring(48, 48, 28, 2), WHITE, 0.6)


def spear(p, c):
    p.paint(polygon([(16, 84), (20, 88), (70, 38), (66, 34)]), hexcolour("#8a5a33"))
    p.paint(polygon([(60, 32), (88, 8), (72, 44)]), c)


def axe(p, c):
    p.paint(polygon([(20, 88), (26, 92), (70, 30), (64, 26)]), hexcolour("#8a5a33"))
    p.paint(polygon([(56, 14), (88, 26), (80, 56), (62, 38)]), c)


def package(p, c, mark):
    p.paint(polygon([(48, 8), (86, 22), (80, 64), (48, 90), (16, 64), (10, 22)]), c)
    p.paint(star(48, 48, 24, 10), mark)


ICONS = {
    "hat_cap": icon(hat_cap, "#d63c3c"),
    "hat_cowboy_hat": icon(lambda p, c: hat_brimmed(p, c, 44, 22, 26), "#8a5a33"),
    "hat_top_hat": icon(lambda p, c, b: hat_brimmed(p, c, 32, 20, 50, b), "#23252b", "#d63c3c"),
    "hat_beanie": icon(hat_beanie, "#3aa655"),
    "hat_crown": icon(hat_crown, "#f0b92b"),
    "hat_viking_helmet": icon(hat_viking, "#8f969e", "#f5e6c8"),
    "hat_chef_hat": icon(hat_chef, "#f2f2f2"),
    "bette_pet_cat": icon(pet_cat, "#f08a24"),
    "bette_pet_dog": icon(pet_dog, "#8a5a33"),
    "bette_pet_drone": icon(pet_drone, "#9aa4ad"),
    "bette_pet_owl": icon(pet_owl, "#8e52c9"),
    "skin_skin_red": icon(body, "#d9383a"),
    "skin_skin_blue": icon(body, "#2a5fd0"),
    "skin_skin_green": icon(body, "#36a852"),
    "skin_skin_gold": icon(body, "#e9b523"),
    "skin_skin_camo": icon(body, "#5f7040"),
    "skin_skin_ninja": icon(body, "#1d1f24"),
    "glasse_glasses_round": icon(glasses_round, "#26313d"),
    "glasse_glasses_sun": icon(glasses_sun, "#23252b"),
    "glasse_glasses_star": icon(glasses_star, "#f29bb7"),
    "glasse_glasses_visor": icon(glasses_visor, "#5fc2f5"),
    "wap_knife1": icon(knife, "#c8ced6"),
    "wap_knife2": icon(lambda p, c: knife(p, c, 12, 50), "#9aa4ad"),
    "wap_knife3": icon(lambda p, c: knife(p, c, 10, 58), "#f0b92b"),
    "wap_knife4": icon(lambda p, c: knife(p, c, 14, 56), "#d63c3c"),
    "wap_disc1": icon(disc, "#c8ced6"),
    "wap_disc2": icon(disc, "#2f6fd6"),
    "wap_disc3": icon(disc, "#f0b92b"),
    "wap_spear": icon(spear, "#c8ced6"),
    "wap_butcher_knife1": icon(butcher, "#c8ced6"),
    "wap_butcher_knife2": icon(butcher, "#9aa4ad"),
    "wap_axe_weapon": icon(axe, "#9aa4ad"),
    "special_iromman_weopen": icon(package, "#b3262b", "#f0b92b"),
    "special_hammer_thor": icon(package, "#3d4e6b", "#c8ced6"),
    "special_shield_captainamerica": icon(package, "#2c4aa0", "#f2f2f2"),
    "special_gogoweopen": icon(package, "#e2b81e", "#23252b"),
}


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
    "tab_on": make_tab_on,
    "tab_off": make_tab_off,
}
PICTURES.update({"icons/" + name: make for name, make in ICONS.items()})


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sprites")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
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
