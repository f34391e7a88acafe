#!/usr/bin/env python3
"""Draws the fifty continent maps of the campaign, each in two versions:

  assets/art/maps/map<N>.svg   the conquered continent (green land, trees, houses, flags),
                               one file per level, drawn at 540 x 405;
  assets/art/maps/redmap.svg   every unconquered continent (red land, enemy towers) in one
                               sheet of 10 x 5 cells of 400 x 300, with redmap.json cutting
                               it into the sprites "redmap1" to "redmap50".

Both versions of a level share one silhouette, so the battle map can reveal the conquered
picture over the unconquered one. Each level's silhouette comes from its own seeded random
source (a sum of harmonics of the radius, a few peninsulas and bays, sometimes islands), so the
output is the same on every run. Usage: python3 tools/maps/make_maps.py
"""

import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "art", "maps")

LEVELS = 50
# The drawing space of one map; the conquered files scale it to 540 x 405, the sheet's cells
# to 400 x 300. Both show the same world size (5.4 x 4.05 units).
W, H = 400.0, 300.0
MAP_PX = (540, 405)
COLS, ROWS = 10, 5
CELL = (400, 300)
# Pixels per world unit of a sheet cell, so a cell is as large in the world as a conquered map.
CELL_PPU = CELL[0] / (MAP_PX[0] / 100.0)

# The game's palette.
OUTLINE = "#5B3F8C"
LAND = ["#8BD46E", "#9BDB73", "#7FCB6A", "#A3D977", "#86CF7A"]
LAND_SHADE = "#6BB956"
ENEMY = ["#F08A6C", "#EE7D68", "#F39A72", "#E9846E", "#F28F78"]
ENEMY_SHADE = "#D9654F"
WATER = "#5CA3E6"
SAND = "#FFE3A3"


def fmt(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def silhouette(rng):
    """Closed outline of one continent in drawing space, counter-clockwise, as points."""
    n = 96
    harmonics = [(k, rng.uniform(0.03, 0.24) / (1 + 0.3 * k), rng.uniform(0, 2 * math.pi))
                 for k in range(2, 9)]
    # Peninsulas (+) and bays (-): narrow bumps of the radius.
    bumps = [(rng.uniform(0, 2 * math.pi), rng.choice([1, 1, -1]) * rng.uniform(0.15, 0.45),
              rng.uniform(0.15, 0.4)) for _ in range(rng.randint(2, 5))]
    stretch = rng.uniform(0.7, 1.45)
    tilt = rng.uniform(-0.6, 0.6)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1.0
        for k, amp, ph in harmonics:
            r += amp * math.sin(k * a + ph)
        for centre, amp, width in bumps:
            d = math.atan2(math.sin(a - centre), math.cos(a - centre))
            r += amp * math.exp(-(d / width) ** 2)
        r = max(r, 0.35)
        x, y = r * math.cos(a) * stretch, r * math.sin(a) / stretch
        pts.append((x * math.cos(tilt) - y * math.sin(tilt), x * math.sin(tilt) + y * math.cos(tilt)))
    return pts


def fit(shapes, margin=18.0):
    """Scales and moves the shapes (lists of points) to fill the drawing space, aspect kept."""
    xs = [p[0] for s in shapes for p in s]
    ys = [p[1] for s in shapes for p in s]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    k = min((W - 2 * margin) / (x1 - x0), (H - 2 * margin) / (y1 - y0))
    ox = (W - k * (x1 - x0)) / 2 - k * x0
    oy = (H - k * (y1 - y0)) / 2 - k * y0
    return [[(ox + k * x, oy + k * y) for x, y in s] for s in shapes]


def smooth_path(pts):
    """A closed Catmull-Rom spline through the points, as cubic Bezier segments."""
    n = len(pts)
    d = "M%s %s" % (fmt(pts[0][0]), fmt(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]),
                                       fmt(p2[0]), fmt(p2[1]))
    return d + " Z"


def inside(pt, poly):
    x, y = pt
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def inland(pt, poly, clearance):
    """Inside, and at least `clearance` from the coast (tested on a ring of points)."""
    if not inside(pt, poly):
        return False
    for k in range(8):
        a = k * math.pi / 4
        if not inside((pt[0] + clearance * math.cos(a), pt[1] + clearance * math.sin(a)), poly):
            return False
    return True


def scatter(rng, poly, count, clearance, taken, spacing):
    out = []
    tries = 0
    while len(out) < count and tries < count * 60:
        tries += 1
        p = (rng.uniform(0, W), rng.uniform(0, H))
        if not inland(p, poly, clearance):
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < spacing for q in taken + out):
            continue
        out.append(p)
    taken.extend(out)
    return out


class Level:
    def __init__(self, level):
        rng = random.Random(7919 * level + 17)
        shapes = [silhouette(rng)]
        # Some continents have islands off their coast.
        for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
            a = rng.uniform(0, 2 * math.pi)
            dist = rng.uniform(1.35, 1.6)
            size = rng.uniform(0.12, 0.22)
            cx, cy = dist * math.cos(a), dist * math.sin(a)
            isl = []
            ph = rng.uniform(0, 6.28)
            for i in range(24):
                t = 2 * math.pi * i / 24
                r = size * (1 + 0.25 * math.sin(3 * t + ph))
                isl.append((cx + r * math.cos(t), cy + r * math.sin(t)))
            shapes.append(isl)
        self.shapes = fit(shapes)
        main = self.shapes[0]
        taken = []
        self.mountains = scatter(rng, main, rng.randint(2, 4), 30, taken, 40)
        self.trees = scatter(rng, main, rng.randint(5, 9), 16, taken, 22)
        self.houses = scatter(rng, main, rng.randint(2, 3), 22, taken, 34)
        self.lake = scatter(rng, main, rng.choice([0, 1]), 34, taken, 50)
        self.flag = scatter(rng, main, 1, 20, taken, 26)
        self.tone = rng.randrange(len(LAND))
        # The river runs between two inland points.
        river = scatter(rng, main, 2, 14, [], 90)
        self.river = river if len(river) == 2 else []
        self.rng_seed = level

    def land_paths(self, fill, stroke_w):
        out = []
        for s in self.shapes:
            d = smooth_path(s)
            # A soft shadow under the land keeps the flat look readable on any background.
            out.append('<path d="%s" fill="%s" opacity="0.25" transform="translate(0 6)"/>'
                       % (d, OUTLINE))
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" '
                       'stroke-linejoin="round"/>' % (d, fill, OUTLINE, stroke_w))
        return out

    def details(self, conquered):
        out = []
        if self.river:
            (ax, ay), (bx, by) = self.river
            mx, my = (ax + bx) / 2 + (by - ay) * 0.25, (ay + by) / 2 - (bx - ax) * 0.25
            out.append('<path d="M%s %s Q%s %s %s %s" stroke="%s" stroke-width="6" fill="none" '
                       'stroke-linecap="round"/>' % (fmt(ax), fmt(ay), fmt(mx), fmt(my), fmt(bx),
                                                    fmt(by), WATER if conquered else "#B85A4A"))
        for (x, y) in self.lake:
            out.append('<ellipse cx="%s" cy="%s" rx="22" ry="13" fill="%s" stroke="%s" '
                       'stroke-width="3"/>' % (fmt(x), fmt(y), WATER if conquered else "#B85A4A",
                                               OUTLINE))
        for (x, y) in self.mountains:
            snow = "#FFFFFF" if conquered else "#F7D0C4"
            body = "#A98BD6" if conquered else "#9A6A7A"
            out.append('<path d="M%s %s L%s %s L%s %s Z" fill="%s" stroke="%s" stroke-width="3" '
                       'stroke-linejoin="round"/>' % (fmt(x - 24), fmt(y + 16), fmt(x), fmt(y - 20),
                                                     fmt(x + 24), fmt(y + 16), body, OUTLINE))
            out.append('<path d="M%s %s L%s %s L%s %s Q%s %s %s %s Z" fill="%s"/>'
                       % (fmt(x - 8), fmt(y - 8), fmt(x), fmt(y - 18), fmt(x + 8), fmt(y - 8),
                          fmt(x), fmt(y - 4), fmt(x - 8), fmt(y - 8), snow))
        for (x, y) in self.trees:
            if conquered:
                out.append('<rect x="%s" y="%s" width="4" height="9" rx="2" fill="#8B5A3C"/>'
                           % (fmt(x - 2), fmt(y + 2)))
                out.append('<circle cx="%s" cy="%s" r="8" fill="%s" stroke="%s" stroke-width="2.5"/>'
                           % (fmt(x), fmt(y), LAND_SHADE, OUTLINE))
            else:
                # Bare thorny bushes on enemy ground.
                out.append('<circle cx="%s" cy="%s" r="6" fill="%s" stroke="%s" stroke-width="2.5"/>'
                           % (fmt(x), fmt(y + 3), ENEMY_SHADE, OUTLINE))
        for (x, y) in self.houses:
            if conquered:
                out.append('<rect x="%s" y="%s" width="18" height="14" rx="3" fill="#FFF8EC" '
                           'stroke="%s" stroke-width="2.5"/>' % (fmt(x - 9), fmt(y - 2), OUTLINE))
                out.append('<path d="M%s %s L%s %s L%s %s Z" fill="#FF6B6B" stroke="%s" '
                           'stroke-width="2.5" stroke-linejoin="round"/>'
                           % (fmt(x - 12), fmt(y - 1), fmt(x), fmt(y - 13), fmt(x + 12), fmt(y - 1),
                              OUTLINE))
            else:
                # An enemy tower with battlements.
                out.append('<path d="M%s %s V%s H%s V%s H%s V%s H%s V%s H%s V%s Z" fill="#8E7C93" '
                           'stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
                           % (fmt(x - 9), fmt(y + 12), fmt(y - 12), fmt(x - 4), fmt(y - 8),
                              fmt(x + 1), fmt(y - 12), fmt(x + 5), fmt(y - 8), fmt(x + 9),
                              fmt(y + 12), OUTLINE))
                out.append('<rect x="%s" y="%s" width="5" height="7" rx="2" fill="#3B2F5C"/>'
                           % (fmt(x - 2.5), fmt(y + 2)))
        for (x, y) in self.flag:
            colour = "#4DABF7" if conquered else "#3B2F5C"
            out.append('<rect x="%s" y="%s" width="3.5" height="28" rx="1.7" fill="%s"/>'
                       % (fmt(x - 1.7), fmt(y - 20), OUTLINE))
            out.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s" stroke="%s" '
                       'stroke-width="2" stroke-linejoin="round"/>'
                       % (fmt(x + 1.8), fmt(y - 20), fmt(x + 10), fmt(y - 24), fmt(x + 18),
                          fmt(y - 18), fmt(x + 10), fmt(y - 12), fmt(x + 1.8), fmt(y - 10), colour,
                          OUTLINE))
        return out

    def conquered_svg(self):
        body = self.land_paths(LAND[self.tone], 5) + self.details(True)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">\n'
                % (MAP_PX[0], MAP_PX[1], fmt(W), fmt(H)) + "\n".join("  " + b for b in body)
                + "\n</svg>\n")

    def unconquered_group(self, ox, oy):
        body = self.land_paths(ENEMY[self.tone], 5) + self.details(False)
        return (['<g transform="translate(%s %s)">' % (fmt(ox), fmt(oy))]
                + ["  " + b for b in body] + ["</g>"])


def main():
    os.makedirs(OUT, exist_ok=True)
    sheet = []
    sprites = []
    for level in range(1, LEVELS + 1):
        lv = Level(level)
        with open(os.path.join(OUT, "map%d.svg" % level), "w", encoding="utf-8") as f:
            f.write(lv.conquered_svg())
        col, row = (level - 1) % COLS, (level - 1) // COLS
        sheet += lv.unconquered_group(col * W, row * H)
        sprites.append({"name": "redmap%d" % level,
                        "rect": [col * CELL[0], row * CELL[1], CELL[0], CELL[1]],
                        "pixelsPerUnit": round(CELL_PPU, 4)})
    with open(os.path.join(OUT, "redmap.svg"), "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %s %s">\n' % (COLS * CELL[0], ROWS * CELL[1], fmt(COLS * W),
                                             fmt(ROWS * H)))
        f.write("\n".join(sheet) + "\n</svg>\n")
    with open(os.path.join(OUT, "redmap.json"), "w", encoding="utf-8") as f:
        json.dump({"about": "The unconquered continents, cut from one sheet; made by "
                            "tools/maps/make_maps.py.",
                   "texture": "art/maps/redmap.svg",
                   "width": COLS * CELL[0], "height": ROWS * CELL[1],
                   "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
