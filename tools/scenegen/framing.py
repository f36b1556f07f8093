# Camera framing for the level scene, worked out from each map: the overview a
# player sees before play frames every enemy and hazard of the level on a
# 540 x 960 portrait screen, clear of the interface at the top and bottom,
# with as little of the field below the top bar as can be beyond the map's walls.
import math

ASPECT = 540 / 960
FOV = 55                  # vertical, degrees
# Where the content must land, in normalised screen units: clear of the top
# bar and of the banner and buttons at the bottom.
SAFE_X, SAFE_TOP, SAFE_BOTTOM = 0.9, 0.78, -0.72
HEIGHTS = (0.0, 1.7)      # the floor and the top of a character
# The field a player sees the map in, in normalised screen units: between the
# opaque top bar (90 of 960) and the advert band at the bottom (50 of 960).
FIELD_TOP, FIELD_BOTTOM = 1 - 2 * 90 / 960, -1 + 2 * 50 / 960


def basis(pitch):
    p = math.radians(pitch)
    forward = (0.0, -math.sin(p), math.cos(p))
    up = (0.0, math.cos(p), math.sin(p))
    return forward, up


def project(eye, pitch, point):
    forward, up = basis(pitch)
    v = [point[i] - eye[i] for i in range(3)]
    z = sum(v[i] * forward[i] for i in range(3))
    if z <= 0.1:
        return None
    t = math.tan(math.radians(FOV) / 2)
    return v[0] / (z * t * ASPECT), sum(v[i] * up[i] for i in range(3)) / (z * t)


def fits(eye, pitch, points):
    for x, z in points:
        for y in HEIGHTS:
            s = project(eye, pitch, (x, y, z))
            if s is None or abs(s[0]) > SAFE_X or not SAFE_BOTTOM <= s[1] <= SAFE_TOP:
                return False
    return True


def off_map(eye, pitch, half, samples=24):
    """The share of the field whose ray does not meet the floor inside the walls."""
    forward, up = basis(pitch)
    t = math.tan(math.radians(FOV) / 2)
    outside = 0
    for i in range(samples):
        for j in range(samples):
            sx = (i + 0.5) / samples * 2 - 1
            sy = FIELD_BOTTOM + (j + 0.5) / samples * (FIELD_TOP - FIELD_BOTTOM)
            d = [forward[k] + up[k] * sy * t for k in range(3)]
            d[0] += sx * t * ASPECT
            if d[1] >= -1e-6:
                outside += 1
                continue
            k = -eye[1] / d[1]
            gx, gz = eye[0] + d[0] * k, eye[2] + d[2] * k
            if abs(gx) > half or abs(gz) > half:
                outside += 1
    return outside / (samples * samples)


def overview(points, half):
    """(position, pitch) of a camera that sees every point, the one that shows
    the least beyond the walls among the pitches tried."""
    xs = [x for x, _ in points]
    zs = [z for _, z in points]
    cx = (min(xs) + max(xs)) / 2
    best = None
    for pitch in range(50, 81, 2):
        forward, _ = basis(pitch)
        for shift in (-2, -1, 0, 1, 2):
            target = (cx, 0.0, (min(zs) + max(zs)) / 2 + shift)
            lo, hi = 2.0, 80.0
            if not fits([target[i] - forward[i] * hi for i in range(3)], pitch, points):
                continue
            for _ in range(30):
                mid = (lo + hi) / 2
                eye = [target[i] - forward[i] * mid for i in range(3)]
                if fits(eye, pitch, points):
                    hi = mid
                else:
                    lo = mid
            eye = [target[i] - forward[i] * hi for i in range(3)]
            score = off_map(eye, pitch, half)
            if best is None or score < best[0] - 1e-9:
                best = (score, eye, pitch)
    return best[1], best[2], best[0]


def content_points(lv):
    """Everything a player must see before play: routes, enemies, hazards,
    doors, pads, spinners, pickups and the start."""
    pts = [lv.start]
    for g in lv.guards:
        pts += list(g["route"])
    pts += [r["at"] for r in lv.reserves]
    pts += list(lv.wanderers)
    for _, x, z, _ in lv.doors:
        pts.append((x, z))
    for x, z, rotation, cells in lv.lasers:
        a = math.radians(rotation)
        dx, dz = math.cos(a) * cells / 2, -math.sin(a) * cells / 2
        pts += [(x - dx, z - dz), (x + dx, z + dz)]
    pts += list(lv.spikes)
    for pads, _ in lv.networks:
        pts += list(pads)
    pts += list(lv.spinners)
    pts += [xz for _, _, xz in lv.pickups]
    return pts
