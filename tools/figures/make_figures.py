#!/usr/bin/env python3
"""Draws the role figures, their card backgrounds and their head portraits.

For every character of the table below it writes, under assets/figures/<Name>/:
  - the body parts as flat SVG images (hair, face, eyes, mouth, arms, legs, one body per outfit);
  - outfit1.skel.json and outfit2.skel.json: the skeleton (bones, images, the animations
    "jianying" (locked silhouette, looping), "animation" (idle, looping), "dianji" (tap
    reaction, once));
  - Dress.json and Undress.json: the figure templates the role card instantiates (first and
    second outfit).
and for the eleven roles assets/art/heads/<Name>_head.svg (the round portrait the battle's reward
card and the town's speech bubble show, on a transparent square) and
assets/art/textures/rolebg1NN.svg (the card's background).

Deterministic: the same tables give the same files byte for byte. Python 3 standard library only.
Run from the repository root: python3 tools/figures/make_figures.py
"""

import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.svg import json_text, svg as svg_document, write_text  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

# One shared palette so the figures keep the game's look.
INK = "#3b2f4a"        # outlines and eyes
SILHOUETTE = "#2a2540"  # the locked figure
# Shapes the locked silhouette leaves out (the face) or never shows (the tap heart).
FACE_DETAILS = ("blush", "eyesOpen", "eyesClosed", "mouth", "heart")


def shadow_path(image):
    """The flat dark twin of a body part's picture: "figures/Mia/head.svg" ->
    "figures/Mia/head_shadow.svg"."""
    return image[:-len(".svg")] + "_shadow.svg"


def shadow_svg(text):
    """The same picture with every fill and stroke in the silhouette colour."""
    text = re.sub(r'fill="#[0-9a-fA-F]{6}"', 'fill="%s"' % SILHOUETTE, text)
    text = re.sub(r'stroke="#[0-9a-fA-F]{6}"', 'stroke="%s"' % SILHOUETTE, text)
    return re.sub(r'(fill|stroke)-opacity="[0-9.]+"', r'\1-opacity="1"', text)
WHITE = "#ffffff"
SKINS = {"light": ("#ffe0cc", "#f5c4a8"), "tan": ("#f0c090", "#dca070"),
         "brown": ("#b97a50", "#9c6240"), "deep": ("#7a4a2e", "#643a22")}

# Outfits: style (dress, skirt, overalls, pants), top colour, bottom colour, trim colour,
# pattern (none, dots, stripes, stars, flowers), sleeves (short, long).
def outfit(style, top, bottom, trim, pattern="none", sleeves="short"):
    return {"style": style, "top": top, "bottom": bottom, "trim": trim, "pattern": pattern,
            "sleeves": sleeves}

# The eleven roles (womanName) and the friends who join them as their double model
# (woman2Name). hair: style, colour; build: height and width factors; accessory.
CHARACTERS = [
    # name, skin, hair style, hair colour, accessory, accessory colour, build (h, w),
    # outfit 1, outfit 2, role id (None for a friend)
    ("Mia", "light", "long", "#8a5a3c", "bow", "#ff5d8f", (1.0, 1.0),
     outfit("dress", "#ff8fb1", "#ff8fb1", "#ffffff", "dots"),
     outfit("skirt", "#ffd166", "#ff5d8f", "#ffffff", "stars", "long"), 101),
    ("Lily", "light", "twintails", "#f6d36b", "flower", "#ffffff", (0.96, 0.95),
     outfit("dress", "#7cc6fe", "#7cc6fe", "#ffffff", "flowers"),
     outfit("overalls", "#ffffff", "#5a8dee", "#ffd166", "none", "short"), 102),
    ("Nora", "light", "curlybob", "#d9532b", "glasses", INK, (0.98, 1.02),
     outfit("skirt", "#7ed491", "#3f9b6a", "#ffffff", "none", "long"),
     outfit("dress", "#b892ff", "#b892ff", "#ffe066", "stripes"), 103),
    ("Ruby", "tan", "ponytail", "#2b2233", "headband", "#ff4d4d", (1.04, 1.0),
     outfit("pants", "#ff5e5e", "#3d5a80", "#ffffff", "stripes"),
     outfit("dress", "#ffffff", "#ff5e5e", "#ffd166", "dots"), 104),
    ("Ivy", "light", "wavy", "#c9c9e8", "starclip", "#ffd166", (1.02, 0.96),
     outfit("dress", "#9b7bff", "#9b7bff", "#ffd166", "stars"),
     outfit("pants", "#6ad5cb", "#4a4e8f", "#ffffff", "none", "long"), 105),
    ("Luna", "light", "buns", "#c3a3e8", "moon", "#ffe066", (0.95, 1.0),
     outfit("skirt", "#3e4a89", "#ffd166", "#ffffff", "stars", "long"),
     outfit("dress", "#ffd6e8", "#ffd6e8", "#8a7bd6", "flowers"), 106),
    ("Zoe", "deep", "puffs", "#2b1d1a", "headphones", "#ff9f1c", (1.0, 1.04),
     outfit("overalls", "#ffe066", "#ff9f1c", "#ffffff", "none"),
     outfit("pants", "#2ec4b6", "#ff6b6b", "#ffffff", "stripes", "long"), 107),
    ("Hana", "light", "hime", "#1f1a2e", "blossom", "#ffb7d0", (0.97, 0.98),
     outfit("dress", "#ffc2d6", "#ffc2d6", "#ff7aa2", "flowers", "long"),
     outfit("skirt", "#ffffff", "#5b8def", "#ff7aa2", "none", "short"), 108),
    ("Tessa", "tan", "braid", "#a0452a", "beret", "#e63946", (1.03, 0.98),
     outfit("pants", "#f4a261", "#2a9d8f", "#ffffff", "dots", "long"),
     outfit("dress", "#2a9d8f", "#2a9d8f", "#f4a261", "stripes"), 109),
    ("Maya", "brown", "longbangs", "#3a2418", "sunhat", "#ffe08a", (1.0, 1.0),
     outfit("dress", "#ffd23f", "#ffd23f", "#ff7f50", "flowers"),
     outfit("overalls", "#ff7f50", "#4ecdc4", "#ffffff", "none"), 110),
    ("Poppy", "light", "pixie", "#f08a24", "cap", "#4cc9f0", (0.93, 1.02),
     outfit("overalls", "#ffffff", "#ff6f91", "#ffd166", "none"),
     outfit("dress", "#4cc9f0", "#4cc9f0", "#ffffff", "dots"), 111),
    # Friends (the double models).
    ("Kiki", "tan", "buns", "#5a3825", "bow", "#ffd166", (0.92, 1.0),
     outfit("skirt", "#ffd166", "#ff8fb1", "#ffffff", "none"),
     outfit("dress", "#ffffff", "#ffd166", "#ff8fb1", "stars"), None),
    ("Bella", "brown", "curlybob", "#2b1d1a", "flower", "#ff8fb1", (0.98, 1.0),
     outfit("pants", "#ffb4a2", "#6d6875", "#ffffff", "none", "long"),
     outfit("dress", "#ffcad4", "#ffcad4", "#6d6875", "dots"), None),
    ("Cora", "light", "ponytail", "#f2c14e", "headband", "#4cc9f0", (1.02, 0.96),
     outfit("dress", "#4cc9f0", "#4cc9f0", "#ffffff", "stripes"),
     outfit("pants", "#ffffff", "#4361ee", "#4cc9f0", "stars"), None),
    ("Dot", "light", "pixie", "#6b3e26", "glasses", "#e63946", (0.9, 1.04),
     outfit("overalls", "#ffe066", "#e63946", "#ffffff", "none"),
     outfit("skirt", "#b5e48c", "#52b69a", "#ffffff", "dots", "long"), None),
    ("Effie", "deep", "wavy", "#1f1a2e", "starclip", "#ffe066", (1.0, 0.98),
     outfit("skirt", "#cdb4db", "#7b2cbf", "#ffffff", "stars", "long"),
     outfit("dress", "#ffafcc", "#ffafcc", "#ffffff", "flowers"), None),
    ("Faye", "light", "braid", "#e9c46a", "blossom", "#ff8fab", (0.96, 0.98),
     outfit("dress", "#a8dadc", "#a8dadc", "#457b9d", "dots"),
     outfit("overalls", "#ffffff", "#457b9d", "#ffd166", "none"), None),
    ("Gigi", "tan", "twintails", "#2b2233", "cap", "#ff006e", (0.94, 1.0),
     outfit("pants", "#ff006e", "#3a86ff", "#ffffff", "none"),
     outfit("dress", "#ffbe0b", "#ffbe0b", "#ff006e", "stripes"), None),
    ("Holly", "light", "long", "#b33a3a", "beret", "#2d6a4f", (1.04, 0.96),
     outfit("dress", "#95d5b2", "#95d5b2", "#2d6a4f", "flowers", "long"),
     outfit("skirt", "#ffffff", "#d62828", "#2d6a4f", "dots"), None),
    ("Iris", "brown", "hime", "#3d2b56", "moon", "#ffd166", (0.98, 1.0),
     outfit("skirt", "#bde0fe", "#5e60ce", "#ffffff", "stars"),
     outfit("pants", "#ffc8dd", "#5e60ce", "#ffffff", "none", "long"), None),
    ("Juno", "light", "puffs", "#d4a373", "headphones", "#52b788", (1.0, 1.02),
     outfit("overalls", "#ffffff", "#52b788", "#ffd166", "none", "long"),
     outfit("dress", "#ffd166", "#ffd166", "#52b788", "dots"), None),
    ("Kit", "tan", "longbangs", "#8d5524", "sunhat", "#ffafcc", (0.9, 0.98),
     outfit("dress", "#ffafcc", "#ffafcc", "#ffffff", "flowers"),
     outfit("pants", "#90e0ef", "#0077b6", "#ffffff", "stripes"), None),
]

# Card backgrounds, one scene each: sky top, sky bottom, ground, accent, motif.
BACKGROUNDS = {
    101: ("#bfe9ff", "#e8f8ff", "#8fd694", "#ff8fb1", "flowers"),     # garden
    102: ("#aee2ff", "#dff4ff", "#6cc3e8", "#ffffff", "lake"),        # lake
    103: ("#ffe9c7", "#fff6e6", "#d9a066", "#7ed491", "books"),       # library
    104: ("#ffd3b6", "#fff1e6", "#7bd389", "#ffffff", "field"),       # sports field
    105: ("#2d2a6e", "#5a4fb0", "#3b3783", "#ffe066", "stars"),       # night sky
    106: ("#3e4a89", "#7d86c9", "#2f3a6f", "#fff3b0", "moon"),        # moonlit roofs
    107: ("#ffcf77", "#ffe8b8", "#8a8fb5", "#2ec4b6", "city"),        # city
    108: ("#ffe3ee", "#fff5f9", "#a7d7a0", "#ffb7d0", "blossoms"),    # blossom park
    109: ("#e6f4f1", "#ffffff", "#c9b79c", "#e63946", "easel"),       # art studio
    110: ("#7fd6ff", "#c9f0ff", "#ffe0a3", "#4ecdc4", "beach"),       # beach
    111: ("#ffe1f0", "#fff7fb", "#ffc2a8", "#4cc9f0", "balloons"),    # fair
}

# Skeleton layout, in skeleton units (y up, feet at 0). The card places one unit at 100
# canvas units, so a figure stands about 480 units tall.
HIPS_Y = 1.55
HEAD_Y = 1.32      # above the hips
SHOULDER_Y = 1.16  # above the hips
SHOULDER_X = 0.5
LEG_X = 0.24


def fmt(v):
    """Short stable number text."""
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(w, h, body):
    """These documents are written on one line."""
    return svg_document(w, h, body, sep="")


def darker(hex_colour, f=0.82):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def lighter(hex_colour, f=0.45):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r + (255 - r) * f), int(g + (255 - g) * f),
                              int(b + (255 - b) * f))


# ---- body parts (each SVG's viewBox is its size in units x 100) -------------------------------

def head_svg(skin):
    base, shade = SKINS[skin]
    return svg(150, 145, (
        '<rect x="62" y="112" width="26" height="33" rx="8" fill="%s"/>'
        '<ellipse cx="17" cy="78" rx="11" ry="13" fill="%s"/>'
        '<ellipse cx="133" cy="78" rx="11" ry="13" fill="%s"/>'
        '<ellipse cx="75" cy="70" rx="58" ry="55" fill="%s"/>') % (shade, base, base, base))


def eyes_svg(open_):
    if open_:
        one = ('<ellipse cx="%d" cy="17" rx="11" ry="14" fill="%s"/>'
               '<circle cx="%d" cy="12" r="4" fill="#ffffff"/>')
        body = one % (22, INK, 26) + one % (68, INK, 72)
    else:
        one = '<path d="M%d 18 q11 9 22 0" stroke="%s" stroke-width="5" fill="none" stroke-linecap="round"/>'
        body = one % (11, INK) + one % (57, INK)
    return svg(90, 34, body)


def mouth_svg():
    return svg(40, 22, '<path d="M6 5 q14 16 28 0 z" fill="#e0566f"/>'
                       '<path d="M12 9 q8 6 16 0" fill="#ff9fb0"/>')


def blush_svg():
    return svg(110, 20, '<ellipse cx="16" cy="10" rx="14" ry="8" fill="#ff8fa3" opacity="0.55"/>'
                        '<ellipse cx="94" cy="10" rx="14" ry="8" fill="#ff8fa3" opacity="0.55"/>')


def heart_svg():
    return svg(45, 40, '<path d="M22.5 38 C4 25 0 14 6 7 C12 0 20 3 22.5 10 C25 3 33 0 39 7 '
                       'C45 14 41 25 22.5 38 Z" fill="#ff5d8f"/>'
                       '<ellipse cx="13" cy="12" rx="4" ry="3" fill="#ffffff" opacity="0.7"/>')


# Hair shapes: (back image size, its centre y on the head bone, SVG body) and bangs.
def hair_back(style, colour):
    d = darker(colour, 0.9)
    if style == "long":
        return (1.9, 2.5, 0.35, svg(190, 250,
                '<rect x="18" y="40" width="154" height="205" rx="60" fill="%s"/>'
                '<circle cx="95" cy="85" r="82" fill="%s"/>' % (d, colour)))
    if style == "longbangs":
        return (1.9, 2.4, 0.4, svg(190, 240,
                '<path d="M20 90 Q20 10 95 8 Q170 10 170 90 L176 232 Q95 244 14 232 Z" fill="%s"/>'
                % d))
    if style == "wavy":
        return (2.0, 2.3, 0.45, svg(200, 230,
                '<circle cx="100" cy="85" r="82" fill="%s"/>'
                '<circle cx="40" cy="150" r="36" fill="%s"/><circle cx="160" cy="150" r="36" fill="%s"/>'
                '<circle cx="34" cy="198" r="28" fill="%s"/><circle cx="166" cy="198" r="28" fill="%s"/>'
                % (colour, d, d, d, d)))
    if style == "hime":
        return (1.85, 2.45, 0.38, svg(185, 245,
                '<path d="M12 95 Q12 8 92 6 Q173 8 173 95 L173 240 L12 240 Z" fill="%s"/>' % d))
    if style == "braid":
        return (1.8, 2.3, 0.45, svg(180, 230,
                '<circle cx="90" cy="80" r="78" fill="%s"/>'
                '<ellipse cx="150" cy="150" rx="20" ry="24" fill="%s"/>'
                '<ellipse cx="156" cy="190" rx="17" ry="21" fill="%s"/>'
                '<circle cx="158" cy="218" r="10" fill="#ffffff"/>' % (colour, d, d)))
    if style == "ponytail":
        return (2.1, 1.9, 0.7, svg(210, 190,
                '<circle cx="95" cy="80" r="76" fill="%s"/>'
                '<path d="M150 40 Q215 60 196 170 Q176 120 150 100 Z" fill="%s"/>' % (colour, d)))
    if style == "twintails":
        return (2.4, 2.0, 0.6, svg(240, 200,
                '<circle cx="120" cy="82" r="76" fill="%s"/>'
                '<path d="M52 60 Q0 80 14 190 Q40 140 60 110 Z" fill="%s"/>'
                '<path d="M188 60 Q240 80 226 190 Q200 140 180 110 Z" fill="%s"/>'
                % (colour, d, d)))
    if style == "buns":
        return (1.9, 1.85, 0.8, svg(190, 185,
                '<circle cx="30" cy="38" r="30" fill="%s"/><circle cx="160" cy="38" r="30" fill="%s"/>'
                '<circle cx="95" cy="100" r="78" fill="%s"/>' % (d, d, colour)))
    if style == "puffs":
        return (2.2, 1.9, 0.78, svg(220, 190,
                '<circle cx="36" cy="48" r="36" fill="%s"/><circle cx="184" cy="48" r="36" fill="%s"/>'
                '<circle cx="110" cy="100" r="80" fill="%s"/>' % (d, d, colour)))
    if style == "curlybob":
        return (1.95, 1.75, 0.72, svg(195, 175,
                ''.join('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (x, y, r, colour)
                        for x, y, r in ((97, 80, 78), (30, 120, 32), (165, 120, 32),
                                        (48, 150, 24), (147, 150, 24)))))
    if style == "pixie":
        return (1.75, 1.55, 0.85, svg(175, 155,
                '<path d="M12 110 Q6 10 88 6 Q170 10 163 110 Q140 70 88 66 Q36 70 12 110 Z" fill="%s"/>'
                % colour))
    raise ValueError(style)


def bangs(style, colour):
    if style in ("hime", "longbangs"):
        body = '<path d="M6 80 Q10 0 80 2 Q150 0 154 80 L154 84 L6 84 Z" fill="%s"/>' % colour
    elif style in ("curlybob", "puffs", "wavy"):
        body = ''.join('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (x, y, r, colour)
                       for x, y, r in ((30, 52, 28), (62, 40, 30), (98, 40, 30), (130, 52, 28)))
    elif style == "pixie":
        body = '<path d="M6 70 Q20 0 90 4 Q150 10 154 60 Q110 30 70 72 Q50 50 6 70 Z" fill="%s"/>' % colour
    else:
        body = ('<path d="M8 74 Q14 2 80 2 Q146 2 152 74 Q130 40 104 50 Q84 26 62 52 Q36 34 8 74 Z" '
                'fill="%s"/>' % colour)
    return svg(160, 90, body)


def accessory(kind, colour):
    """(width, height, x, y on the head bone, SVG)."""
    if kind == "bow":
        return (0.6, 0.36, 0.45, 1.45, svg(60, 36,
                '<path d="M30 18 L2 2 L2 34 Z" fill="%s"/><path d="M30 18 L58 2 L58 34 Z" fill="%s"/>'
                '<circle cx="30" cy="18" r="8" fill="%s"/>' % (colour, colour, darker(colour))))
    if kind == "flower":
        petals = ''.join('<circle cx="%s" cy="%s" r="10" fill="%s"/>' % (fmt(22 + 11 * c), fmt(22 + 11 * s), colour)
                         for c, s in ((1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59), (0.31, -0.95)))
        return (0.44, 0.44, -0.5, 1.3, svg(44, 44, petals + '<circle cx="22" cy="22" r="8" fill="#ffd166"/>'))
    if kind == "glasses":
        return (0.95, 0.32, 0, 0.66, svg(95, 32,
                '<circle cx="24" cy="16" r="13" fill="#ffffff" fill-opacity="0.25" stroke="%s" stroke-width="4"/>'
                '<circle cx="71" cy="16" r="13" fill="#ffffff" fill-opacity="0.25" stroke="%s" stroke-width="4"/>'
                '<path d="M37 16 L58 16" stroke="%s" stroke-width="4"/>' % (colour, colour, colour)))
    if kind == "headband":
        return (1.3, 0.3, 0, 1.2, svg(130, 30,
                '<path d="M4 28 Q65 -10 126 28 L118 30 Q65 2 12 30 Z" fill="%s"/>' % colour))
    if kind == "starclip":
        return (0.4, 0.4, 0.5, 1.3, svg(40, 40,
                '<path d="M20 2 L25 15 L38 15 L27 23 L31 37 L20 29 L9 37 L13 23 L2 15 L15 15 Z" fill="%s"/>' % colour))
    if kind == "moon":
        return (0.4, 0.4, -0.5, 1.35, svg(40, 40,
                '<path d="M26 2 A18 18 0 1 0 38 30 A14 14 0 1 1 26 2 Z" fill="%s"/>' % colour))
    if kind == "headphones":
        return (1.6, 1.1, 0, 0.85, svg(160, 110,
                '<path d="M14 70 Q14 6 80 6 Q146 6 146 70" stroke="%s" stroke-width="10" fill="none"/>'
                '<rect x="2" y="60" width="26" height="42" rx="12" fill="%s"/>'
                '<rect x="132" y="60" width="26" height="42" rx="12" fill="%s"/>'
                % (darker(colour), colour, colour)))
    if kind == "blossom":
        petals = ''.join('<ellipse cx="%s" cy="%s" rx="9" ry="11" fill="%s"/>' % (fmt(22 + 10 * c), fmt(22 + 10 * s), colour)
                         for c, s in ((0, -1), (0.95, -0.31), (0.59, 0.81), (-0.59, 0.81), (-0.95, -0.31)))
        return (0.44, 0.44, 0.52, 1.25, svg(44, 44, petals + '<circle cx="22" cy="22" r="6" fill="#ffffff"/>'))
    if kind == "beret":
        return (1.3, 0.55, -0.1, 1.42, svg(130, 55,
                '<ellipse cx="65" cy="32" rx="62" ry="22" fill="%s"/><circle cx="65" cy="8" r="7" fill="%s"/>'
                % (colour, darker(colour))))
    if kind == "sunhat":
        return (2.2, 0.8, 0, 1.38, svg(220, 80,
                '<ellipse cx="110" cy="58" rx="108" ry="20" fill="%s"/>'
                '<path d="M50 58 Q50 4 110 4 Q170 4 170 58 Z" fill="%s"/>'
                '<rect x="50" y="42" width="120" height="12" fill="#ff7aa2"/>' % (colour, colour)))
    if kind == "cap":
        return (1.55, 0.7, 0.1, 1.35, svg(155, 70,
                '<path d="M14 58 Q14 4 72 4 Q130 4 130 58 Z" fill="%s"/>'
                '<rect x="90" y="48" width="62" height="14" rx="7" fill="%s"/>'
                '<circle cx="72" cy="8" r="6" fill="#ffffff"/>' % (colour, darker(colour))))
    raise ValueError(kind)


def pattern_defs(pattern, colour):
    """Pattern marks drawn over a rectangle (x0, y0, x1, y1), clipped by hand to the shape."""
    if pattern == "none":
        return lambda x0, y0, x1, y1: ""
    def marks(x0, y0, x1, y1):
        out = []
        step = 22
        row = 0
        y = y0 + 10
        while y < y1 - 6:
            x = x0 + (11 if row % 2 else 0) + 10
            while x < x1 - 6:
                if pattern == "dots":
                    out.append('<circle cx="%s" cy="%s" r="4" fill="%s"/>' % (fmt(x), fmt(y), colour))
                elif pattern == "stars":
                    out.append('<path d="M%s %s l2 5 5 0 -4 3 2 5 -5 -3 -5 3 2 -5 -4 -3 5 0 z" fill="%s"/>'
                               % (fmt(x), fmt(y - 6), colour))
                elif pattern == "flowers":
                    out.append('<circle cx="%s" cy="%s" r="5" fill="%s"/><circle cx="%s" cy="%s" r="2" fill="#ffd166"/>'
                               % (fmt(x), fmt(y), colour, fmt(x), fmt(y)))
                x += step
            y += step
            row += 1
        if pattern == "stripes":
            out = ['<rect x="%s" y="%s" width="%s" height="6" fill="%s"/>' % (fmt(x0), fmt(yy), fmt(x1 - x0), colour)
                   for yy in range(int(y0) + 10, int(y1) - 4, 20)]
        return "".join(out)
    return marks


def body_svg(o, width_factor):
    """Torso and skirt or trousers top: 1.6 x 2.0 units, the hips bone at (80, 130)."""
    top, bottom, trim = o["top"], o["bottom"], o["trim"]
    marks = pattern_defs(o["pattern"], trim if o["pattern"] != "stripes" else lighter(top, 0.5))
    w = 45 * width_factor
    parts = []
    style = o["style"]
    if style == "dress":
        parts.append('<path d="M%s 14 Q80 4 %s 14 L%s 120 L%s 192 Q80 204 %s 192 L%s 120 Z" fill="%s"/>'
                     % (fmt(80 - w), fmt(80 + w), fmt(80 + w - 4), fmt(80 + w + 32), fmt(80 - w - 32),
                        fmt(80 - w + 4), top))
        parts.append(marks(80 - w + 6, 24, 80 + w - 6, 104))
        parts.append(marks(80 - w - 4, 122, 80 + w + 4, 186))
        parts.append('<rect x="%s" y="104" width="%s" height="12" rx="6" fill="%s"/>' % (fmt(80 - w + 2), fmt(2 * w - 4), trim))
        parts.append('<path d="M%s 190 Q80 202 %s 190 L%s 198 Q80 210 %s 198 Z" fill="%s"/>'
                     % (fmt(80 - w - 31), fmt(80 + w + 31), fmt(80 + w + 32), fmt(80 - w - 32), trim))
    elif style == "skirt":
        parts.append('<path d="M%s 120 L%s 120 L%s 180 Q80 190 %s 180 Z" fill="%s"/>'
                     % (fmt(80 - w), fmt(80 + w), fmt(80 + w + 26), fmt(80 - w - 26), bottom))
        parts.append('<path d="M%s 14 Q80 4 %s 14 L%s 128 L%s 128 Z" fill="%s"/>'
                     % (fmt(80 - w), fmt(80 + w), fmt(80 + w - 2), fmt(80 - w + 2), top))
        parts.append(marks(80 - w + 6, 24, 80 + w - 6, 114))
        parts.append('<rect x="%s" y="116" width="%s" height="12" rx="6" fill="%s"/>' % (fmt(80 - w), fmt(2 * w), trim))
    elif style == "overalls":
        parts.append('<path d="M%s 14 Q80 4 %s 14 L%s 132 L%s 132 Z" fill="%s"/>'
                     % (fmt(80 - w), fmt(80 + w), fmt(80 + w - 2), fmt(80 - w + 2), top))
        parts.append('<rect x="%s" y="60" width="%s" height="100" rx="14" fill="%s"/>' % (fmt(80 - w + 6), fmt(2 * w - 12), bottom))
        parts.append('<rect x="%s" y="14" width="10" height="54" fill="%s"/>' % (fmt(80 - w + 12), bottom))
        parts.append('<rect x="%s" y="14" width="10" height="54" fill="%s"/>' % (fmt(80 + w - 22), bottom))
        parts.append('<rect x="62" y="78" width="36" height="26" rx="6" fill="%s"/>' % darker(bottom, 0.88))
        parts.append('<circle cx="%s" cy="66" r="5" fill="%s"/><circle cx="%s" cy="66" r="5" fill="%s"/>'
                     % (fmt(80 - w + 17), trim, fmt(80 + w - 17), trim))
    else:  # pants: the top, a belt, and the trousers' top; the legs carry the rest
        parts.append('<rect x="%s" y="112" width="%s" height="60" rx="12" fill="%s"/>' % (fmt(80 - w + 2), fmt(2 * w - 4), bottom))
        parts.append('<path d="M%s 14 Q80 4 %s 14 L%s 124 L%s 124 Z" fill="%s"/>'
                     % (fmt(80 - w), fmt(80 + w), fmt(80 + w + 2), fmt(80 - w - 2), top))
        parts.append(marks(80 - w + 6, 24, 80 + w - 6, 112))
        parts.append('<rect x="%s" y="116" width="%s" height="10" rx="5" fill="%s"/>' % (fmt(80 - w), fmt(2 * w), trim))
    # collar
    parts.append('<path d="M62 10 Q80 30 98 10 Q80 18 62 10 Z" fill="%s"/>' % trim)
    return svg(160, 210, "".join(parts))


def arm_svg(o, skin):
    base, _ = SKINS[skin]
    sleeve_h = 92 if o["sleeves"] == "long" else 40
    return svg(34, 115, (
        '<rect x="6" y="4" width="22" height="100" rx="11" fill="%s"/>'
        '<rect x="2" y="0" width="30" height="%d" rx="14" fill="%s"/>'
        '<circle cx="17" cy="104" r="11" fill="%s"/>') % (base, sleeve_h, o["top"], base))


def leg_svg(o, skin):
    base, _ = SKINS[skin]
    if o["style"] in ("pants", "overalls"):
        cloth = o["bottom"]
        leg = '<rect x="3" y="0" width="30" height="140" rx="12" fill="%s"/>' % cloth
    else:
        leg = ('<rect x="7" y="0" width="22" height="150" rx="11" fill="%s"/>'
               '<rect x="7" y="96" width="22" height="50" rx="8" fill="%s"/>' % (base, lighter(o["trim"], 0.2)))
    shoe = '<path d="M2 150 Q2 136 18 136 Q40 136 40 158 L40 166 L2 166 Z" fill="%s"/>' % darker(o["bottom"], 0.6)
    return svg(42, 170, leg + shoe)


# ---- skeleton ---------------------------------------------------------------------------------

def skeleton(name, ch, outfit_key):
    hair_style, hair_colour = ch["hair"], ch["hairColour"]
    h, wf = ch["build"]
    folder = "figures/%s/" % name
    hb_w, hb_h, hb_y, _ = hair_back(hair_style, hair_colour)
    acc_w, acc_h, acc_x, acc_y, _ = accessory(ch["accessory"], ch["accessoryColour"])
    bones = [
        {"name": "root", "scaleX": round(wf, 3), "scaleY": round(h, 3)},
        {"name": "hips", "parent": "root", "y": HIPS_Y},
        {"name": "legL", "parent": "hips", "x": -LEG_X},
        {"name": "legR", "parent": "hips", "x": LEG_X},
        {"name": "body", "parent": "hips"},
        {"name": "head", "parent": "body", "y": HEAD_Y},
        {"name": "armL", "parent": "body", "x": -SHOULDER_X, "y": SHOULDER_Y, "rotation": -8},
        {"name": "armR", "parent": "body", "x": SHOULDER_X, "y": SHOULDER_Y, "rotation": 8},
        {"name": "heartBone", "parent": "root", "x": 1.0, "y": 4.2},
    ]
    body_img = "%sbody_%s.svg" % (folder, outfit_key)
    images = [
        {"name": "hairBack", "bone": "head", "image": folder + "hair_back.svg", "width": hb_w,
         "height": hb_h, "y": hb_y},
        {"name": "legL", "bone": "legL", "image": "%sleg_%s.svg" % (folder, outfit_key),
         "width": 0.42, "height": 1.7, "pivot": [0.5, 1]},
        {"name": "legR", "bone": "legR", "image": "%sleg_%s.svg" % (folder, outfit_key),
         "width": 0.42, "height": 1.7, "pivot": [0.5, 1]},
        {"name": "armL", "bone": "armL", "image": "%sarm_%s.svg" % (folder, outfit_key),
         "width": 0.34, "height": 1.15, "pivot": [0.5, 0.95]},
        {"name": "armR", "bone": "armR", "image": "%sarm_%s.svg" % (folder, outfit_key),
         "width": 0.34, "height": 1.15, "pivot": [0.5, 0.95]},
        {"name": "body", "bone": "body", "image": body_img, "width": 1.6, "height": 2.1,
         "pivot": [0.5, 80 / 210.0]},
        {"name": "head", "bone": "head", "image": folder + "head.svg", "width": 1.5,
         "height": 1.45, "pivot": [0.5, 0.05]},
        {"name": "blush", "bone": "head", "image": folder + "blush.svg", "width": 1.1,
         "height": 0.2, "y": 0.5},
        {"name": "eyesOpen", "bone": "head", "image": folder + "eyes_open.svg", "width": 0.9,
         "height": 0.34, "y": 0.7},
        {"name": "eyesClosed", "bone": "head", "image": folder + "eyes_closed.svg",
         "width": 0.9, "height": 0.34, "y": 0.7, "visible": False},
        {"name": "mouth", "bone": "head", "image": folder + "mouth.svg", "width": 0.4,
         "height": 0.22, "y": 0.36},
        {"name": "hairFront", "bone": "head", "image": folder + "hair_front.svg",
         "width": 1.6, "height": 0.9, "y": 1.12},
        {"name": "accessory", "bone": "head", "image": folder + "accessory.svg",
         "width": acc_w, "height": acc_h, "x": acc_x, "y": acc_y},
        {"name": "heart", "bone": "heartBone", "image": "figures/heart.svg", "width": 0.5,
         "height": 0.45, "visible": False},
    ]
    for img in images:
        for k in ("width", "height", "x", "y"):
            if k in img:
                img[k] = round(img[k], 3)
        if "pivot" in img:
            img["pivot"] = [round(p, 4) for p in img["pivot"]]
    # The idle differs a little from one character to the next (its own rhythm).
    period = round(2.2 + 0.1 * (ch["seed"] % 5), 2)
    half = round(period / 2, 3)
    sway = 2 + ch["seed"] % 3
    blink = round(period - 0.4, 2)
    # The locked silhouette: every shape has a flat dark twin drawn just after it, hidden
    # except in "jianying", which hides the coloured shapes and the face instead (a tint would
    # leave patterns and trims showing through).
    with_twins = []
    for img in images:
        with_twins.append(img)
        if img["name"] not in FACE_DETAILS:
            twin = dict(img)
            twin["name"] = img["name"] + "Shadow"
            twin["image"] = shadow_path(img["image"])
            twin["visible"] = False
            with_twins.append(twin)
    images = with_twins
    silhouette = {}
    for img in images:
        if img["name"].endswith("Shadow"):
            silhouette[img["name"]] = {"visible": [[0, True]]}
        elif img["name"] != "heart":
            silhouette[img["name"]] = {"visible": [[0, False]]}
    animations = {
        "animation": {
            "duration": period,
            "bones": {
                "hips": {"translate": [[0, [0, 0]], [half, [0, 0.04]], [period, [0, 0]]]},
                "body": {"rotate": [[0, 0], [half, sway * 0.6], [period, 0]]},
                "head": {"rotate": [[0, 0], [round(period / 4, 3), -sway * 1.5],
                                    [round(period * 3 / 4, 3), sway * 1.5], [period, 0]]},
                "armL": {"rotate": [[0, 0], [half, -sway * 2], [period, 0]]},
                "armR": {"rotate": [[0, 0], [half, sway * 2], [period, 0]]},
            },
            "images": {
                "eyesOpen": {"visible": [[0, True], [blink, False], [round(blink + 0.15, 2), True]]},
                "eyesClosed": {"visible": [[0, False], [blink, True], [round(blink + 0.15, 2), False]]},
            },
        },
        "dianji": {
            "duration": 0.7,
            "bones": {
                "root": {"translate": [[0, [0, 0]], [0.15, [0, -0.04]], [0.35, [0, 0.35]], [0.55, [0, 0]]],
                         "scale": [[0, [1, 1]], [0.15, [1.06, 0.94]], [0.35, [0.97, 1.04]],
                                   [0.55, [1.04, 0.96]], [0.7, [1, 1]]]},
                "armL": {"rotate": [[0, 0], [0.35, -140], [0.7, 0]]},
                "armR": {"rotate": [[0, 0], [0.35, 140], [0.7, 0]]},
                "head": {"rotate": [[0, 0], [0.35, 6], [0.7, 0]]},
                "heartBone": {"translate": [[0, [0, 0]], [0.7, [0, 0.6]]],
                              "scale": [[0, [0.6, 0.6]], [0.2, [1.2, 1.2]], [0.7, [1, 1]]]},
            },
            "images": {
                "eyesOpen": {"visible": [[0, False], [0.6, True]]},
                "eyesClosed": {"visible": [[0, True], [0.6, False]]},
                "heart": {"visible": [[0, True], [0.7, False]],
                          "color": [[0, "#ffffffff"], [0.45, "#ffffffff"], [0.7, "#ffffff00"]]},
                "blush": {"color": [[0, "#ffffff"], [0.35, "#ff6080"], [0.7, "#ffffff"]]},
            },
        },
        "jianying": {
            "duration": period,
            "bones": {"hips": {"translate": [[0, [0, 0]], [half, [0, 0.03]], [period, [0, 0]]]}},
            "images": silhouette,
        },
    }
    return {"name": "%s_%s" % (name, outfit_key), "bones": bones, "images": images,
            "animations": animations}


# The figure template: a 400 x 520 rectangle whose pivot (bottom centre, where the feet stand)
# is the skeleton's origin, holding the interface skeleton; one skeleton unit is 100 canvas
# units. Taps go through it to the card.
def figure_template(name, outfit_key, label):
    return {
        "name": label,
        "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
             "pivot": [0.5, 0], "sizeDelta": [400, 520], "anchoredPosition": [0, 0]},
            {"type": "SkeletonGraphic", "skeleton": "figures/%s/%s.skel.json" % (name, outfit_key),
             "startAnimation": "animation", "skeletonScale": 100, "raycastTarget": False},
        ],
    }


# ---- cutting a portrait to its round window ---------------------------------------------------
# The game's SVG rasteriser draws no clip paths, so a portrait cuts its own shapes: a shape that
# reaches past the round window is flattened to polygons, cut to the circle and written as a
# plain path. Shapes wholly inside keep their own markup.

CURVE_STEPS = 16     # segments per Bezier curve
ROUND_STEPS = 96     # segments per full turn of a circle, ellipse or arc
WINDOW_STEPS = 256   # sides of the polygon standing for the window's circle


def _attrs(text):
    return dict(re.findall(r'([\w:-]+)="([^"]*)"', text))


def _ellipse_points(cx, cy, rx, ry, a0=0.0, sweep=2 * math.pi, steps=None):
    n = steps or max(4, int(math.ceil(ROUND_STEPS * abs(sweep) / (2 * math.pi))))
    return [(cx + rx * math.cos(a0 + sweep * i / n), cy + ry * math.sin(a0 + sweep * i / n))
            for i in range(n + (0 if steps is None and abs(sweep) >= 2 * math.pi else 1))]


def _arc_points(x1, y1, rx, ry, phi_deg, large, sweep, x2, y2):
    """The SVG elliptical arc from (x1, y1) to (x2, y2) as points after the start."""
    if (x1, y1) == (x2, y2):
        return []
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0:
        return [(x2, y2)]
    phi = math.radians(phi_deg)
    cp, sp = math.cos(phi), math.sin(phi)
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    x1p, y1p = cp * dx + sp * dy, -sp * dx + cp * dy
    lam = (x1p / rx) ** 2 + (y1p / ry) ** 2
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    k = math.sqrt(max(0.0, num / den)) * (-1 if large == sweep else 1)
    cxp, cyp = k * rx * y1p / ry, -k * ry * x1p / rx
    cx = cp * cxp - sp * cyp + (x1 + x2) / 2
    cy = sp * cxp + cp * cyp + (y1 + y2) / 2
    def angle(ux, uy, vx, vy):
        return math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
    t1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry)
    dt = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    n = max(2, int(math.ceil(ROUND_STEPS * abs(dt) / (2 * math.pi))))
    out = []
    for i in range(1, n + 1):
        t = t1 + dt * i / n
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + cp * ex - sp * ey, cy + sp * ex + cp * ey))
    out[-1] = (x2, y2)
    return out


def _path_polygons(d):
    """The subpaths of path data d, flattened to point lists."""
    tokens = re.findall(r'[MmLlHhVvQqCcAaZz]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?', d)
    polys, cur = [], []
    x = y = sx = sy = 0.0
    i, cmd = 0, None
    def num():
        nonlocal i
        i += 1
        return float(tokens[i - 1])
    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            if cmd in "Zz":
                if cur:
                    polys.append(cur)
                cur, x, y = [], sx, sy
                continue
        rel = cmd.islower()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        c = cmd.upper()
        if c == "M":
            if cur:
                polys.append(cur)
            x, y = ox + num(), oy + num()
            sx, sy, cur = x, y, [(x, y)]
            cmd = "l" if rel else "L"
        elif c == "L":
            x, y = ox + num(), oy + num()
            cur.append((x, y))
        elif c == "H":
            x = ox + num()
            cur.append((x, y))
        elif c == "V":
            y = oy + num()
            cur.append((x, y))
        elif c == "Q":
            x1, y1, x2, y2 = ox + num(), oy + num(), ox + num(), oy + num()
            for k in range(1, CURVE_STEPS + 1):
                t = k / CURVE_STEPS
                cur.append(((1 - t) ** 2 * x + 2 * (1 - t) * t * x1 + t * t * x2,
                            (1 - t) ** 2 * y + 2 * (1 - t) * t * y1 + t * t * y2))
            x, y = x2, y2
        elif c == "C":
            x1, y1, x2, y2, x3, y3 = (ox + num(), oy + num(), ox + num(), oy + num(),
                                      ox + num(), oy + num())
            for k in range(1, CURVE_STEPS + 1):
                t = k / CURVE_STEPS
                a, b, cc, dd = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
                cur.append((a * x + b * x1 + cc * x2 + dd * x3, a * y + b * y1 + cc * y2 + dd * y3))
            x, y = x3, y3
        elif c == "A":
            rx, ry, phi, large, sweep = num(), num(), num(), num(), num()
            x2, y2 = ox + num(), oy + num()
            cur.extend(_arc_points(x, y, rx, ry, phi, int(large), int(sweep), x2, y2))
            x, y = x2, y2
        else:
            raise ValueError("path command %s" % cmd)
    if cur:
        polys.append(cur)
    return polys


def _shape_polygons(tag, a):
    f = lambda k, default=0.0: float(a.get(k, default))
    if tag == "circle":
        return [_ellipse_points(f("cx"), f("cy"), f("r"), f("r"))]
    if tag == "ellipse":
        return [_ellipse_points(f("cx"), f("cy"), f("rx"), f("ry"))]
    if tag == "rect":
        x, y, w, h = f("x"), f("y"), f("width"), f("height")
        rx = min(f("rx", a.get("ry", 0)), w / 2)
        ry = min(f("ry", a.get("rx", 0)), h / 2)
        if rx <= 0 or ry <= 0:
            return [[(x, y), (x + w, y), (x + w, y + h), (x, y + h)]]
        q = ROUND_STEPS // 4
        pts = []
        for cx, cy, a0 in ((x + w - rx, y + ry, -math.pi / 2), (x + w - rx, y + h - ry, 0),
                           (x + rx, y + h - ry, math.pi / 2), (x + rx, y + ry, math.pi)):
            pts.extend(_ellipse_points(cx, cy, rx, ry, a0, math.pi / 2, q))
        return [pts]
    if tag == "path":
        return _path_polygons(a["d"])
    raise ValueError("shape <%s>" % tag)


def _window():
    return [(math.cos(2 * math.pi * i / WINDOW_STEPS), math.sin(2 * math.pi * i / WINDOW_STEPS))
            for i in range(WINDOW_STEPS)]


def _clip_to_circle(poly, cx, cy, r):
    """Sutherland-Hodgman: the part of poly inside the circle (as a fine convex polygon)."""
    ring = [(cx + r * ux, cy + r * uy) for ux, uy in _window()]
    out = poly
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        if not out:
            break
        side = lambda p: (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)
        src, out = out, []
        for p, q in zip(src, src[1:] + src[:1]):
            sp_, sq = side(p), side(q)
            if sp_ >= 0:
                out.append(p)
            if (sp_ >= 0) != (sq >= 0):
                t = sp_ / (sp_ - sq)
                out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def cut_to_window(fragment, tx, ty, s, cx, cy, r):
    """The shapes of fragment (SVG elements in their own units), placed by translate(tx ty)
    scale(s), with every shape reaching past the circle (cx, cy, r) cut to it."""
    out, kept = [], []
    def flush():
        if kept:
            out.append('<g transform="translate(%s %s) scale(%s)">%s</g>'
                       % (fmt(tx), fmt(ty), fmt(s), "".join(kept)))
            kept.clear()
    for m in re.finditer(r'<(\w+)\s([^>]*?)/>', fragment):
        tag, a = m.group(1), _attrs(m.group(2))
        polys = [[(tx + s * px, ty + s * py) for px, py in p] for p in _shape_polygons(tag, a)]
        # A margin covers the flattening's chords: anything this close to the rim is cut.
        if all(math.hypot(px - cx, py - cy) <= r - 0.5 for p in polys for px, py in p):
            kept.append(m.group(0))
            continue
        if a.get("stroke", "none") != "none":
            raise ValueError("a stroked shape reaches past the portrait's window: " + m.group(0))
        flush()
        cut = [c for c in (_clip_to_circle(p, cx, cy, r) for p in polys) if len(c) >= 3]
        if not cut:
            continue
        d = " ".join("M" + " L".join("%s %s" % (fmt2(px), fmt2(py)) for px, py in c) + " Z"
                     for c in cut)
        extra = "".join(' %s="%s"' % (k, a[k]) for k in ("opacity", "fill-opacity", "fill-rule")
                        if k in a)
        out.append('<path d="%s" fill="%s"%s/>' % (d, a.get("fill", "#000000"), extra))
    flush()
    return "".join(out)


def fmt2(v):
    """Two decimals, for cut outlines (a hundredth of a pixel is plenty)."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---- heads and backgrounds --------------------------------------------------------------------

def head_portrait(ch):
    """A round portrait (128 x 128) of the face, hair and accessory, for the battle's reward
    card and the town's speech bubble: a round badge on a transparent square. Shapes
    that reach past the badge's window (the hair, the shoulders) are cut to it."""
    hb_w, hb_h, hb_y, hb_svg = hair_back(ch["hair"], ch["hairColour"])
    cx = cy = 64
    r = 60  # the window; the ring is drawn over its rim
    def inner(svg_text):
        return svg_text[svg_text.index(">") + 1:svg_text.rindex("</svg>")]
    def place(svg_text, w, h, x, y):
        # units to portrait pixels: 46 px per unit, head bone at (64, 100)
        s = 46
        return cut_to_window(inner(svg_text), 64 + x * s - w * s / 2, 100 - y * s - h * s / 2,
                             s / 100.0, cx, cy, r)
    acc_w, acc_h, acc_x, acc_y, acc_svg = accessory(ch["accessory"], ch["accessoryColour"])
    shoulders = svg(96, 60, '<ellipse cx="48" cy="30" rx="48" ry="30" fill="%s"/>'
                    % ch["outfits"][0]["top"])
    body = ['<circle cx="%d" cy="%d" r="%d" fill="%s"/>'
            % (cx, cy, r, lighter(ch["outfits"][0]["top"], 0.55)),
            place(hb_svg, hb_w, hb_h, 0, hb_y),
            # 96 x 60 px centred at (64, 142): the top of the shoulders
            cut_to_window(inner(shoulders), 16, 112, 1, cx, cy, r),
            place(head_svg(ch["skin"]), 1.5, 1.45, 0, 0.05 * 1.45 * -1 + 1.45 / 2),
            place(blush_svg(), 1.1, 0.2, 0, 0.5),
            place(eyes_svg(True), 0.9, 0.34, 0, 0.7),
            place(mouth_svg(), 0.4, 0.22, 0, 0.36),
            place(bangs(ch["hair"], ch["hairColour"]), 1.6, 0.9, 0, 1.12),
            place(acc_svg, acc_w, acc_h, acc_x, acc_y),
            # the badge's ring, over the window's rim; outside it the square stays transparent
            '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="%s" stroke-width="5"/>'
            % (cx, cy, r, darker(ch["accessoryColour"], 0.9))]
    return svg(128, 128, "".join(body))


def background_svg(role_id):
    sky1, sky2, ground, accent, motif = BACKGROUNDS[role_id]
    W, H = 720, 1000
    parts = ['<rect width="720" height="1000" fill="%s"/>' % sky2,
             '<rect width="720" height="520" fill="%s"/>' % sky1,
             '<rect y="440" width="720" height="160" fill="%s" opacity="0.5"/>' % lighter(sky1, 0.4)]
    if motif in ("flowers", "field", "blossoms", "balloons", "lake", "beach"):
        parts.append('<circle cx="600" cy="140" r="70" fill="#fff3b0"/>')
        for x, y, s in ((120, 160, 1.0), (420, 110, 0.8), (300, 260, 0.6)):
            parts.append('<g transform="translate(%d %d) scale(%s)"><circle cx="0" cy="0" r="40" fill="#ffffff"/>'
                         '<circle cx="45" cy="-12" r="50" fill="#ffffff"/><circle cx="95" cy="2" r="36" fill="#ffffff"/>'
                         '<rect x="0" y="0" width="95" height="36" fill="#ffffff"/></g>' % (x, y, fmt(s)))
    if motif in ("stars", "moon"):
        for i in range(26):
            x = (i * 137) % 700 + 10
            y = (i * 89) % 560 + 20
            r = 2 + (i % 3)
            parts.append('<circle cx="%d" cy="%d" r="%d" fill="#fff7c2"/>' % (x, y, r))
        parts.append('<circle cx="590" cy="150" r="64" fill="%s"/><circle cx="620" cy="130" r="54" fill="%s"/>' % (accent, sky1))
    # ground
    parts.append('<path d="M0 700 Q360 640 720 700 L720 1000 L0 1000 Z" fill="%s"/>' % ground)
    parts.append('<path d="M0 760 Q360 720 720 760 L720 1000 L0 1000 Z" fill="%s"/>' % darker(ground, 0.93))
    if motif == "flowers":
        for i in range(14):
            x = 30 + i * 50
            y = 780 + (i * 37) % 160
            parts.append('<circle cx="%d" cy="%d" r="14" fill="%s"/><circle cx="%d" cy="%d" r="6" fill="#ffd166"/>'
                         % (x, y, accent if i % 2 else "#ffffff", x, y))
        parts.append('<rect x="40" y="560" width="640" height="30" rx="12" fill="#ffffff" opacity="0.8"/>')
    elif motif == "lake":
        parts.append('<ellipse cx="360" cy="820" rx="300" ry="70" fill="#4fb3e8"/>')
        parts.append('<path d="M300 800 q30 -14 60 0 M420 840 q30 -14 60 0" stroke="#ffffff" stroke-width="6" fill="none"/>')
        parts.append('<path d="M150 650 L230 520 L310 650 Z" fill="#7bc47f"/><path d="M450 650 L540 480 L630 650 Z" fill="#5fae6e"/>')
    elif motif == "books":
        for row in range(3):
            y = 120 + row * 170
            parts.append('<rect x="30" y="%d" width="660" height="16" fill="%s"/>' % (y + 140, darker(ground, 0.8)))
            for i in range(12):
                colours = ("#ff8fb1", "#7cc6fe", "#7ed491", "#ffd166", "#b892ff", "#ff9f1c")
                hgt = 110 + (i * 13 + row * 7) % 30
                parts.append('<rect x="%d" y="%d" width="44" height="%d" rx="4" fill="%s"/>'
                             % (40 + i * 54, y + 140 - hgt, hgt, colours[(i + row) % 6]))
    elif motif == "field":
        parts.append('<rect x="0" y="690" width="720" height="20" fill="#ffffff" opacity="0.7"/>')
        parts.append('<rect x="560" y="470" width="14" height="230" fill="#ffffff"/><rect x="500" y="470" width="134" height="70" rx="8" fill="none" stroke="#ffffff" stroke-width="10"/>')
        parts.append('<circle cx="140" cy="880" r="34" fill="#ffffff"/><path d="M120 862 L160 898 M160 862 L120 898" stroke="%s" stroke-width="6"/>' % INK)
    elif motif == "stars":
        parts.append('<path d="M80 700 L150 600 L220 700 Z M500 700 L600 560 L700 700 Z" fill="%s"/>' % darker(ground, 0.8))
    elif motif == "moon":
        for i, (x, w, h) in enumerate(((0, 160, 180), (170, 130, 240), (310, 180, 160), (500, 220, 220))):
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, 700 - h, w, h + 300, darker(ground, 0.9)))
            parts.append('<path d="M%d %d L%d %d L%d %d Z" fill="%s"/>' % (x - 10, 700 - h, x + w / 2, 640 - h, x + w + 10, 700 - h, "#5b5f97"))
            for k in range(2):
                parts.append('<rect x="%d" y="%d" width="30" height="36" rx="4" fill="%s"/>' % (x + 30 + k * 60, 740 - h, accent))
    elif motif == "city":
        for i, (x, w, h, c) in enumerate(((10, 130, 360, "#6c7bd0"), (150, 110, 440, "#8a94d8"), (270, 150, 300, "#5e6ac0"),
                                           (430, 120, 420, "#7b86d4"), (560, 150, 340, "#6370c8"))):
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="%s"/>' % (x, 700 - h, w, h, c))
            for r in range(h // 70):
                for k in range(w // 40):
                    parts.append('<rect x="%d" y="%d" width="22" height="28" rx="4" fill="#ffe8a3"/>' % (x + 14 + k * 40, 700 - h + 24 + r * 70))
        parts.append('<path d="M90 900 q20 -40 40 0" stroke="%s" stroke-width="10" fill="none"/>' % accent)
    elif motif == "blossoms":
        for x in (110, 610):
            parts.append('<rect x="%d" y="420" width="34" height="300" rx="12" fill="#8b5e3c"/>' % (x - 17))
            for k, (dx, dy, r) in enumerate(((-80, 400, 80), (0, 340, 100), (80, 400, 80), (0, 430, 70))):
                parts.append('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (x + dx, dy, r, accent if k % 2 else "#ffd0e0"))
        for i in range(16):
            parts.append('<ellipse cx="%d" cy="%d" rx="8" ry="5" fill="%s"/>' % ((i * 97) % 700, 560 + (i * 53) % 380, accent))
    elif motif == "easel":
        parts.append('<rect x="0" y="600" width="720" height="100" fill="#f1e3c8"/>')
        parts.append('<path d="M90 880 L170 520 L250 880" stroke="#8b5e3c" stroke-width="14" fill="none"/>')
        parts.append('<rect x="80" y="500" width="180" height="150" rx="8" fill="#ffffff" stroke="#8b5e3c" stroke-width="8"/>')
        parts.append('<circle cx="140" cy="570" r="30" fill="%s"/><rect x="170" y="560" width="60" height="50" fill="#7cc6fe"/>' % accent)
        parts.append('<rect x="460" y="160" width="200" height="150" rx="8" fill="#ffffff" stroke="#8b5e3c" stroke-width="8"/>')
        parts.append('<path d="M480 290 L540 220 L590 270 L620 240 L650 290 Z" fill="#7ed491"/>')
    elif motif == "beach":
        parts.append('<rect x="0" y="520" width="720" height="200" fill="%s"/>' % accent)
        parts.append('<path d="M0 600 q60 -20 120 0 t120 0 t120 0 t120 0 t120 0 t120 0" stroke="#ffffff" stroke-width="8" fill="none"/>')
        parts.append('<rect x="590" y="560" width="18" height="300" fill="#8b5e3c" transform="rotate(8 600 700)"/>')
        parts.append('<path d="M600 560 q-90 -30 -140 30 q70 -40 140 -30 q-40 -80 -120 -70 q90 10 120 70 q60 -90 130 -60 q-80 0 -130 60 q100 -20 130 40 q-60 -60 -130 -40 Z" fill="#5fae6e"/>')
        parts.append('<circle cx="120" cy="880" r="40" fill="#ff6b6b"/><path d="M80 880 h80 M120 840 v80" stroke="#ffffff" stroke-width="10"/>')
    elif motif == "balloons":
        for i, (x, y, c) in enumerate(((90, 300, "#ff6f91"), (190, 220, "#4cc9f0"), (560, 260, "#ffd166"), (640, 340, "#7ed491"))):
            parts.append('<path d="M%d %d q-10 90 10 200" stroke="#ffffff" stroke-width="3" fill="none"/>' % (x, y + 60))
            parts.append('<ellipse cx="%d" cy="%d" rx="46" ry="58" fill="%s"/>' % (x, y, c))
            parts.append('<ellipse cx="%d" cy="%d" rx="12" ry="18" fill="#ffffff" opacity="0.5"/>' % (x - 16, y - 20))
        parts.append('<path d="M60 700 L60 560 L360 480 L660 560 L660 700 Z" fill="#ffffff" opacity="0.6"/>')
        for i in range(6):
            parts.append('<path d="M%d 560 L%d 480 L%d 560 Z" fill="%s"/>' % (60 + i * 100, 110 + i * 100, 160 + i * 100, accent if i % 2 else "#ff6f91"))
    # a soft floor where the figures stand
    parts.append('<ellipse cx="360" cy="900" rx="260" ry="40" fill="#000000" opacity="0.08"/>')
    return svg(W, H, "".join(parts))


# ---- writing ----------------------------------------------------------------------------------

write = write_text
dump = json_text


def characters():
    out = []
    for seed, row in enumerate(CHARACTERS):
        name, skin, hair, hair_colour, acc, acc_colour, build, o1, o2, role = row
        out.append({"name": name, "skin": skin, "hair": hair, "hairColour": hair_colour,
                    "accessory": acc, "accessoryColour": acc_colour, "build": build,
                    "outfits": [o1, o2], "role": role, "seed": seed})
    return out


def main():
    chars = characters()
    names = [c["name"] for c in chars]
    if len(set(names)) != len(names):
        sys.exit("character names must be unique")
    write(os.path.join(ASSETS, "figures", "heart.svg"), heart_svg())
    for ch in chars:
        name = ch["name"]
        folder = os.path.join(ASSETS, "figures", name)
        def part(file_name, text):
            write(os.path.join(folder, file_name), text)
            write(os.path.join(folder, shadow_path(file_name)), shadow_svg(text))
        part("head.svg", head_svg(ch["skin"]))
        write(os.path.join(folder, "eyes_open.svg"), eyes_svg(True))
        write(os.path.join(folder, "eyes_closed.svg"), eyes_svg(False))
        write(os.path.join(folder, "mouth.svg"), mouth_svg())
        write(os.path.join(folder, "blush.svg"), blush_svg())
        part("hair_back.svg", hair_back(ch["hair"], ch["hairColour"])[3])
        part("hair_front.svg", bangs(ch["hair"], ch["hairColour"]))
        part("accessory.svg", accessory(ch["accessory"], ch["accessoryColour"])[4])
        for key, o in (("outfit1", ch["outfits"][0]), ("outfit2", ch["outfits"][1])):
            part("body_%s.svg" % key, body_svg(o, ch["build"][1]))
            part("arm_%s.svg" % key, arm_svg(o, ch["skin"]))
            part("leg_%s.svg" % key, leg_svg(o, ch["skin"]))
            write(os.path.join(folder, "%s.skel.json" % key), dump(skeleton(name, ch, key)))
        write(os.path.join(folder, "Dress.json"), dump(figure_template(name, "outfit1", name + "Dress")))
        write(os.path.join(folder, "Undress.json"), dump(figure_template(name, "outfit2", name + "Outfit2")))
        if ch["role"] is not None:
            write(os.path.join(ASSETS, "art", "heads", name + "_head.svg"), head_portrait(ch))
    for role_id in sorted(BACKGROUNDS):
        write(os.path.join(ASSETS, "art", "textures", "rolebg%d.svg" % role_id), background_svg(role_id))


# ---- preview (for looking at the art without the game) -----------------------------------------

def preview(out_dir):
    """Writes one SVG per figure and outfit in its set-up pose, plus the locked silhouette, to
    out_dir (for an artist's eye; the game draws the skeletons itself)."""
    import math
    os.makedirs(out_dir, exist_ok=True)
    def inner(path):
        with open(os.path.join(ASSETS, path), encoding="utf-8") as f:
            t = f.read()
        vb = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', t)
        return t[t.index(">") + 1:t.rindex("</svg>")], vb.group(1), vb.group(2)
    for ch in characters():
        for key in ("outfit1", "outfit2"):
            with open(os.path.join(ASSETS, "figures", ch["name"], key + ".skel.json"), encoding="utf-8") as f:
                sk = json.load(f)
            world = {}
            for b in sk["bones"]:
                a = math.radians(b.get("rotation", 0))
                local = (math.cos(a) * b.get("scaleX", 1), math.sin(a) * b.get("scaleX", 1),
                         -math.sin(a) * b.get("scaleY", 1), math.cos(a) * b.get("scaleY", 1),
                         b.get("x", 0), b.get("y", 0))
                if "parent" in b:
                    p = world[b["parent"]]
                    m = (p[0] * local[0] + p[2] * local[1], p[1] * local[0] + p[3] * local[1],
                         p[0] * local[2] + p[2] * local[3], p[1] * local[2] + p[3] * local[3],
                         p[0] * local[4] + p[2] * local[5] + p[4], p[1] * local[4] + p[3] * local[5] + p[5])
                else:
                    m = local
                world[b["name"]] = m
            for dark in (False, True):
                parts = []
                for img in sk["images"]:
                    if not img.get("visible", True):
                        continue
                    if dark and img["name"] in ("blush", "eyesOpen", "eyesClosed", "mouth"):
                        continue
                    m = world[img["bone"]]
                    body, vw, vh = inner(img["image"])
                    w, h = img["width"], img["height"]
                    px, py = img.get("pivot", [0.5, 0.5])
                    # canvas: 100 px per unit, y down, feet at (300, 620)
                    t = "matrix(%s %s %s %s %s %s)" % (fmt(m[0]), fmt(-m[1]), fmt(-m[2]), fmt(m[3]),
                                                       fmt(300 + m[4] * 100), fmt(620 - m[5] * 100))
                    x0 = img.get("x", 0) * 100 - px * w * 100
                    y0 = -(img.get("y", 0) * 100 + (1 - py) * h * 100)
                    if dark:
                        body = re.sub(r'fill="#[0-9a-fA-F]{6}"', 'fill="%s"' % SILHOUETTE, body)
                        body = re.sub(r'stroke="#[0-9a-fA-F]{6}"', 'stroke="%s"' % SILHOUETTE, body)
                    parts.append('<g transform="%s translate(%s %s) scale(%s %s)">%s</g>'
                                 % (t, fmt(x0), fmt(y0), fmt(w * 100 / float(vw)),
                                    fmt(h * 100 / float(vh)), body))
                name = "%s_%s%s.svg" % (ch["name"], key, "_locked" if dark else "")
                write(os.path.join(out_dir, name), svg(600, 660, "".join(parts)))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2])
    else:
        main()
