#!/usr/bin/env python3
"""Writes the houses, their rooms and the tutorial overlay: the four house fronts the town shows
(closed, and lit once owned, under the texture keys the room view loads), the padlocks, the four
rooms as skeletons with their "idle" and "love" animations, the fog, the speech bubbles, the
back button, the two story pages, the pointing finger with its animation states, and the
templates of the room view (layouts/town/Rooms.json) and of the guide panel
(layouts/windows/GuidePanel.json). Deterministic; the output is committed.

  python3 tools/rooms/make_rooms.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import layout  # noqa: E402
from common.layout import image_extra as image, node_extra as node, rect, stretch as full  # noqa: E402
from common.svg import json_text, star, svg, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
ROOM_ART = "art/rooms/"
GUIDE_ART = "art/guide/"
TEXTURES = "art/textures/"
ROOM_ANIM = "anim/room/"
GUIDE_ANIM = "anim/guide/"

# The game's palette (shared with the town's and the shell's art).
PURPLE = "#5B3F8C"
DARK = "#3A2566"
CREAM = "#FFF8EC"
WOOD = "#7A4B3A"
WOOD_LIGHT = "#B07A55"
WINDOW = "#FFF6C8"
WINDOW_DARK = "#8E86A8"
YELLOW = "#FFD166"
CORAL = "#FF9F6E"
RED = "#E8505B"
VIOLET = "#7B61FF"
TEAL = "#3BC9DB"
PINK = "#FF6B9A"
SKY = "#8FD8FF"
GRASS = "#8BD46E"
GRASS_DARK = "#5FB446"
SON = "#FFB347"
SON_CAP = "#3AA0FF"

# The spawn panel's area: 720 x 912 canvas units; the town preview is its top 471 units.
PANEL_W, PANEL_H = 720, 912
# House fronts in the preview (the town backdrop's houses): centres and ground line.
HOUSE_X = [95, 275, 450, 630]
HOUSE_BASE = 437
ICON_W, ICON_H = 172, 184

written = []


def write(rel, text):
    # this generator has always written with the platform's line ends
    write_text(os.path.join(ASSETS, rel), text, newline=None)
    written.append(rel)


def write_json(rel, doc):
    write(rel, json_text(doc))


def heart_path(cx, cy, s):
    return (f'M{cx:.1f} {cy + s * 0.9:.1f} C{cx - s * 1.4:.1f} {cy:.1f} {cx - s * 0.9:.1f} {cy - s:.1f} '
            f'{cx:.1f} {cy - s * 0.35:.1f} C{cx + s * 0.9:.1f} {cy - s:.1f} {cx + s * 1.4:.1f} {cy:.1f} '
            f'{cx:.1f} {cy + s * 0.9:.1f} Z')


def son(cx, cy, r, cap=SON_CAP, face=True, towel=False):
    """A follower: a round orange friend with a cap (or a towel on the head)."""
    parts = [f'<ellipse cx="{cx - r * 0.4:.1f}" cy="{cy + r * 1.15:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.22:.1f}" fill="#6B4226"/>',
             f'<ellipse cx="{cx + r * 0.4:.1f}" cy="{cy + r * 1.15:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.22:.1f}" fill="#6B4226"/>',
             f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{SON}"/>',
             f'<ellipse cx="{cx:.1f}" cy="{cy + r * 0.6:.1f}" rx="{r * 0.62:.1f}" ry="{r * 0.3:.1f}" fill="#FFD28A"/>']
    if towel:
        parts.append(f'<rect x="{cx - r * 0.7:.1f}" y="{cy - r * 1.25:.1f}" width="{r * 1.4:.1f}" height="{r * 0.5:.1f}" rx="{r * 0.2:.1f}" fill="#FFFFFF"/>')
    else:
        parts.append(f'<path d="M{cx - r * 0.94:.1f} {cy - r * 0.55:.1f} Q{cx:.1f} {cy - r * 1.75:.1f} {cx + r * 0.94:.1f} {cy - r * 0.55:.1f} Z" fill="{cap}"/>')
        parts.append(f'<rect x="{cx - r * 1.06:.1f}" y="{cy - r * 0.68:.1f}" width="{r * 2.12:.1f}" height="{r * 0.28:.1f}" rx="{r * 0.14:.1f}" fill="#1F7AD6"/>')
    if face:
        parts += [f'<circle cx="{cx - r * 0.32:.1f}" cy="{cy - r * 0.12:.1f}" r="{r * 0.18:.1f}" fill="#2B2B3A"/>',
                  f'<circle cx="{cx + r * 0.32:.1f}" cy="{cy - r * 0.12:.1f}" r="{r * 0.18:.1f}" fill="#2B2B3A"/>',
                  f'<circle cx="{cx - r * 0.26:.1f}" cy="{cy - r * 0.18:.1f}" r="{r * 0.06:.1f}" fill="#FFFFFF"/>',
                  f'<circle cx="{cx + r * 0.38:.1f}" cy="{cy - r * 0.18:.1f}" r="{r * 0.06:.1f}" fill="#FFFFFF"/>',
                  f'<path d="M{cx - r * 0.28:.1f} {cy + r * 0.25:.1f} Q{cx:.1f} {cy + r * 0.5:.1f} {cx + r * 0.28:.1f} {cy + r * 0.25:.1f}" '
                  f'stroke="#2B2B3A" stroke-width="{max(2.0, r * 0.1):.1f}" fill="none" stroke-linecap="round"/>']
    return "\n".join(parts)


# ---- house fronts (town icons) ----

HOUSES = [
    # id, wall, roof, name of the look
    (1001, CORAL, RED, "stage"),
    (1002, YELLOW, VIOLET, "camper"),
    (1003, "#9BD7FF", "#3D7BD9", "club"),
    (1004, "#FFB3C7", "#C2418A", "spring"),
]


def house_front(index, lit):
    """A house front of ICON_W x ICON_H: closed (shutters, grey windows) or lit (open door, light)."""
    hid, wall, roof, look = HOUSES[index]
    w, h = ICON_W, ICON_H
    cx = w / 2
    base = h - 8
    body_w, body_h = 136, 112
    left = cx - body_w / 2
    top = base - body_h
    win = WINDOW if lit else WINDOW_DARK
    p = [f'<ellipse cx="{cx}" cy="{base + 3}" rx="{body_w * 0.58:.0f}" ry="6" fill="#000000" opacity="0.14"/>']
    if look == "camper":
        # A camper van parked in front of its little garage.
        p.append(f'<rect x="{left - 4}" y="{top + 6}" width="{body_w + 8}" height="{body_h - 24}" rx="30" fill="{wall}" stroke="{roof}" stroke-width="6"/>')
        p.append(f'<rect x="{left + 6}" y="{top + 40}" width="{body_w - 12}" height="16" rx="8" fill="{roof}"/>')
        p.append(f'<rect x="{left + 14}" y="{top + 16}" width="40" height="24" rx="8" fill="{win}"/>')
        p.append(f'<rect x="{left + 62}" y="{top + 16}" width="40" height="24" rx="8" fill="{win}"/>')
        p.append(f'<rect x="{left + 108}" y="{top + 14}" width="18" height="44" rx="6" fill="{win}"/>')
        for wx in (left + 30, left + body_w - 30):
            p.append(f'<circle cx="{wx}" cy="{base - 14}" r="16" fill="{DARK}"/><circle cx="{wx}" cy="{base - 14}" r="7" fill="#DDDDEE"/>')
        p.append(f'<path d="M{left + 20} {top + 6} q20 -26 46 -26 h10 q26 0 46 26 Z" fill="{roof}"/>')
    else:
        p.append(f'<rect x="{left}" y="{top}" width="{body_w}" height="{body_h}" rx="16" fill="{wall}"/>')
        p.append(f'<path d="M{left - 14} {top + 12} L{cx} {top - 58} L{left + body_w + 14} {top + 12} Z" '
                 f'fill="{roof}" stroke="{roof}" stroke-width="14" stroke-linejoin="round"/>')
        if look == "stage":
            # A little theatre: a star on the gable and curtains in the windows.
            p.append(f'<polygon points="{star(cx, top - 20, 16, 7, 5)}" fill="{YELLOW}"/>')
            for wx in (left + 30, left + body_w - 30):
                p.append(f'<circle cx="{wx}" cy="{top + 36}" r="18" fill="{win}" stroke="#FFFFFF" stroke-width="5"/>')
                if lit:
                    p.append(f'<path d="M{wx - 14} {top + 24} q6 14 0 26 M{wx + 14} {top + 24} q-6 14 0 26" stroke="{RED}" stroke-width="6" fill="none"/>')
        elif look == "club":
            # The clubhouse: a pennant and a ball over the door.
            p.append(f'<path d="M{cx} {top - 56} v-30" stroke="{WOOD}" stroke-width="5" stroke-linecap="round"/>')
            p.append(f'<path d="M{cx + 2} {top - 86} l26 8 l-26 8 Z" fill="{PINK}"/>')
            for wx in (left + 16, left + body_w - 50):
                p.append(f'<rect x="{wx}" y="{top + 20}" width="34" height="34" rx="7" fill="{win}"/>')
            p.append(f'<circle cx="{cx}" cy="{top + 22}" r="12" fill="#FFFFFF" stroke="{DARK}" stroke-width="3"/>')
        else:
            # The hot-spring inn: a steam swirl, a lantern and a round bath sign.
            p.append(f'<path d="M{cx - 10} {top - 62} q10 -12 0 -24 q-10 -12 0 -24" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="{0.95 if lit else 0.4}"/>')
            p.append(f'<rect x="{left + 16}" y="{top + 18}" width="{body_w - 32}" height="26" rx="13" fill="{win}"/>')
            p.append(f'<circle cx="{left + body_w - 16}" cy="{top + 60}" r="10" fill="{RED if lit else WINDOW_DARK}"/>')
        # The door: open and warm when owned, shut with boards when not.
        if lit:
            p.append(f'<rect x="{cx - 22}" y="{base - 66}" width="44" height="66" rx="12" fill="{WINDOW}"/>')
            p.append(f'<path d="M{cx - 22} {base - 54} q0 -12 12 -12 h2 v66 h-14 Z" fill="{WOOD}"/>')
        else:
            p.append(f'<rect x="{cx - 22}" y="{base - 66}" width="44" height="66" rx="12" fill="{WOOD}"/>')
            p.append(f'<g stroke="{WOOD_LIGHT}" stroke-width="7" stroke-linecap="round"><path d="M{cx - 30} {base - 50} L{cx + 30} {base - 34}"/>'
                     f'<path d="M{cx - 30} {base - 24} L{cx + 30} {base - 40}"/></g>')
    if lit:
        # Sparkles: the house is yours.
        p.append(f'<polygon points="{star(18, 30, 12, 4, 4)}" fill="#FFFFFF"/>')
        p.append(f'<polygon points="{star(w - 16, 56, 9, 3, 4)}" fill="#FFFFFF"/>')
    else:
        p.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="#5B3F8C" opacity="0.18"/>')
    return svg(w, h, "\n".join(p))


def padlock(open_):
    w, h = 64, 72
    shackle = ('M20 34 V22 Q20 8 32 8 Q44 8 44 22 V24' if open_ else 'M20 34 V22 Q20 8 32 8 Q44 8 44 22 V34')
    body = (f'<path d="{shackle}" fill="none" stroke="#9AA0B4" stroke-width="8" stroke-linecap="round"/>'
            f'<rect x="10" y="32" width="44" height="36" rx="10" fill="{YELLOW if open_ else "#C9A23A"}" stroke="#B86E00" stroke-width="4"/>'
            f'<circle cx="32" cy="48" r="5" fill="#7A4B00"/><rect x="30" y="50" width="4" height="10" rx="2" fill="#7A4B00"/>')
    if open_:
        body += f'<polygon points="{star(54, 12, 9, 3, 4)}" fill="#FFFFFF"/>'
    return svg(w, h, body)


# ---- rooms ----
# Rooms are skeletons drawn in units of 100 canvas units: 7.2 x 9.12, origin at the bottom centre.

RW, RH = 7.2, 9.12
PX = 100


def room_background(kind):
    w, h = int(RW * PX), int(RH * PX)
    p = []
    if kind == "stage":
        p.append(f'<rect width="{w}" height="{h}" fill="#4B2E83"/>')
        p.append(f'<rect y="{h - 300}" width="{w}" height="300" fill="#8A5A3C"/>')
        for i in range(0, w, 60):
            p.append(f'<rect x="{i}" y="{h - 300}" width="4" height="300" fill="#6E452D"/>')
        # Curtains and the stage front.
        p.append(f'<path d="M0 0 H200 Q170 300 120 {h - 300} H0 Z" fill="{RED}"/>')
        p.append(f'<path d="M{w} 0 H{w - 200} Q{w - 170} 300 {w - 120} {h - 300} H{w} Z" fill="{RED}"/>')
        p.append(f'<path d="M0 0 H{w} V90 Q{w / 2} 150 0 90 Z" fill="#C03A45"/>')
        p.append(f'<rect x="80" y="{h - 330}" width="{w - 160}" height="40" rx="14" fill="{YELLOW}"/>')
        for x in range(110, w - 80, 80):
            p.append(f'<circle cx="{x}" cy="{h - 310}" r="8" fill="#FFFFFF"/>')
        # Stars on the back wall.
        for i, (x, y) in enumerate([(260, 230), (470, 200), (360, 330), (560, 380), (170, 420)]):
            p.append(f'<polygon points="{star(x, y, 16 + (i % 2) * 8, 7, 5)}" fill="#FFE066" opacity="0.8"/>')
    elif kind == "camper":
        p.append(f'<rect width="{w}" height="{h}" fill="#FFE9B8"/>')
        p.append(f'<rect y="{h - 260}" width="{w}" height="260" fill="#C98E5E"/>')
        # A wide window onto the hills.
        p.append(f'<rect x="90" y="150" width="{w - 180}" height="300" rx="60" fill="{SKY}" stroke="#FFFFFF" stroke-width="16"/>')
        p.append(f'<path d="M100 400 Q230 300 360 380 T{w - 100} 360 V440 H100 Z" fill="{GRASS}"/>')
        p.append(f'<circle cx="{w - 190}" cy="230" r="34" fill="{YELLOW}"/>')
        # The table with two mugs and a cosy bench.
        p.append(f'<rect x="120" y="{h - 360}" width="{w - 240}" height="26" rx="12" fill="{WOOD}"/>')
        p.append(f'<rect x="{w / 2 - 14}" y="{h - 336}" width="28" height="90" fill="{WOOD}"/>')
        for x in (220, w - 260):
            p.append(f'<rect x="{x}" y="{h - 400}" width="40" height="40" rx="8" fill="{PINK}"/>')
        p.append(f'<rect x="40" y="{h - 250}" width="{w - 80}" height="70" rx="30" fill="{VIOLET}"/>')
    elif kind == "club":
        p.append(f'<rect width="{w}" height="{h}" fill="#CFEFFF"/>')
        p.append(f'<rect y="{h - 260}" width="{w}" height="260" fill="#7FB4E6"/>')
        # A row of lockers and a trophy shelf.
        for i in range(5):
            x = 60 + i * 124
            p.append(f'<rect x="{x}" y="250" width="110" height="{h - 510}" rx="10" fill="{["#3D7BD9", "#5B8DEF", "#3D7BD9", "#5B8DEF", "#3D7BD9"][i]}"/>')
            p.append(f'<rect x="{x + 20}" y="280" width="70" height="10" rx="5" fill="#FFFFFF" opacity="0.6"/>')
            p.append(f'<rect x="{x + 20}" y="300" width="70" height="10" rx="5" fill="#FFFFFF" opacity="0.6"/>')
            p.append(f'<circle cx="{x + 88}" cy="{(h - 260) / 2 + 130}" r="7" fill="{YELLOW}"/>')
        p.append(f'<rect x="120" y="150" width="{w - 240}" height="20" rx="10" fill="{WOOD}"/>')
        for x in (200, 360, 520):
            p.append(f'<path d="M{x - 24} 100 h48 q0 40 -24 46 q-24 -6 -24 -46 Z" fill="{YELLOW}"/><rect x="{x - 8}" y="140" width="16" height="12" fill="#C9A23A"/>')
        p.append(f'<rect x="40" y="{h - 300}" width="{w - 80}" height="40" rx="16" fill="{WOOD_LIGHT}"/>')
    else:
        p.append(f'<rect width="{w}" height="{h}" fill="#FFE3EC"/>')
        # A wooden wall, lanterns and the pool.
        for i in range(0, w, 90):
            p.append(f'<rect x="{i}" y="0" width="86" height="{h - 330}" fill="#E9B98E"/>')
        p.append(f'<path d="M0 {h - 360} Q{w / 2} {h - 420} {w} {h - 360} V{h} H0 Z" fill="#9AA7B8"/>')
        for i, x in enumerate(range(40, w, 110)):
            p.append(f'<ellipse cx="{x}" cy="{h - 350 - (i % 2) * 10}" rx="60" ry="34" fill="{["#8B96A8", "#A9B4C4"][i % 2]}"/>')
        p.append(f'<ellipse cx="{w / 2}" cy="{h - 180}" rx="{w / 2 - 30}" ry="150" fill="{TEAL}"/>')
        p.append(f'<ellipse cx="{w / 2}" cy="{h - 200}" rx="{w / 2 - 80}" ry="110" fill="#7FE0EC"/>')
        for x in (140, w - 140):
            p.append(f'<path d="M{x} 60 v40" stroke="{WOOD}" stroke-width="4"/><ellipse cx="{x}" cy="140" rx="36" ry="48" fill="{RED}"/>'
                     f'<rect x="{x - 30}" y="96" width="60" height="10" rx="5" fill="{DARK}"/><rect x="{x - 30}" y="176" width="60" height="10" rx="5" fill="{DARK}"/>')
    return svg(w, h, "\n".join(p))


def prop_svg(kind):
    """The animated props of a room (bone images)."""
    if kind == "spotlight":
        return svg(240, 420, '<path d="M100 0 H140 L240 420 H0 Z" fill="#FFF6C8" opacity="0.35"/>')
    if kind == "mic":
        return svg(60, 240, f'<rect x="26" y="40" width="8" height="190" fill="#555566"/><ellipse cx="30" cy="232" rx="28" ry="8" fill="#555566"/>'
                            f'<ellipse cx="30" cy="30" rx="20" ry="28" fill="#9AA0B4"/>')
    if kind == "guitar":
        return svg(120, 260, f'<rect x="52" y="0" width="16" height="130" rx="6" fill="{WOOD}"/>'
                             f'<ellipse cx="60" cy="180" rx="52" ry="64" fill="{CORAL}"/><ellipse cx="60" cy="140" rx="38" ry="40" fill="{CORAL}"/>'
                             f'<circle cx="60" cy="170" r="16" fill="{DARK}"/>')
    if kind == "ball":
        return svg(100, 100, f'<circle cx="50" cy="50" r="46" fill="#FFFFFF" stroke="{DARK}" stroke-width="5"/>'
                             f'<polygon points="{star(50, 50, 18, 11, 5)}" fill="{DARK}"/>')
    if kind == "duck":
        return svg(110, 90, f'<ellipse cx="50" cy="62" rx="46" ry="26" fill="{YELLOW}"/><circle cx="74" cy="32" r="22" fill="{YELLOW}"/>'
                            f'<path d="M92 34 l16 4 l-16 6 Z" fill="#FF8A3D"/><circle cx="80" cy="28" r="4" fill="{DARK}"/>')
    if kind == "steam":
        return svg(160, 220, '<g fill="none" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round" opacity="0.8">'
                             '<path d="M40 210 q30 -40 0 -80 q-30 -40 0 -80"/><path d="M110 200 q30 -40 0 -80 q-30 -40 0 -80"/></g>')
    if kind == "heart":
        return svg(60, 54, f'<path d="{heart_path(30, 27, 22)}" fill="{PINK}" stroke="#FFFFFF" stroke-width="3"/>')
    if kind == "note":
        return svg(60, 80, f'<path d="M22 62 V10 L52 4 V52" stroke="{DARK}" stroke-width="6" fill="none"/>'
                           f'<ellipse cx="16" cy="64" rx="14" ry="11" fill="{DARK}"/><ellipse cx="46" cy="56" rx="14" ry="11" fill="{DARK}"/>')
    if kind == "sparkle":
        return svg(60, 60, f'<polygon points="{star(30, 30, 28, 8, 4)}" fill="#FFFFFF"/>')
    raise ValueError(kind)


def son_svg(cap=SON_CAP, towel=False):
    return svg(120, 150, son(60, 62, 50, cap=cap, towel=towel))


ROOMS = {
    1001: ("stage", ["spotlight", "mic", "note", "heart", "sparkle"], [SON_CAP, PINK]),
    1002: ("camper", ["guitar", "note", "heart", "sparkle"], [SON_CAP, TEAL]),
    1003: ("club", ["ball", "heart", "sparkle"], [SON_CAP, RED]),
    1004: ("spring", ["steam", "duck", "heart", "sparkle"], [None, None]),
}


def room_skeleton(house_id):
    kind, props, caps = ROOMS[house_id]
    n = house_id - 1000
    art = lambda name: f"{ROOM_ANIM}room{n}_{name}.svg"
    bones = [{"name": "root"}]
    images = [{"name": "room", "bone": "root", "image": art("bg"), "width": RW, "height": RH, "pivot": [0.5, 0]}]
    anims_love = {}
    anims_idle = {}
    image_keys = {}
    # Two friends in the room; in the hot spring they sit in the water with towels.
    friend_y = 3.0 if kind != "spring" else 1.4
    for i, x in enumerate((-1.3, 1.3)):
        bname = f"friend{i + 1}"
        bones.append({"name": bname, "parent": "root", "x": x, "y": friend_y})
        images.append({"name": bname, "bone": bname, "image": art(f"friend{i + 1}"), "width": 1.6, "height": 2.0,
                       "pivot": [0.5, 0]})
        phase = 0.25 * i
        anims_love[bname] = {"translate": [[0, [0, 0]], [0.25 + phase, [0, 0.45]], [0.5 + phase, [0, 0]],
                                           [0.75 + phase, [0, 0.35]], [1.0 + phase, [0, 0]]],
                             "rotate": [[0, 0], [0.5, 8 if i == 0 else -8], [1.0, -6 if i == 0 else 6], [1.5, 0]]}
        anims_idle[bname] = {"scale": [[0, [1, 1]], [0.75 + phase, [1.04, 0.96]], [1.5, [1, 1]], [3.0, [1, 1]]]}
    placements = {
        "spotlight": (0.0, 9.12, [0.5, 1], 2.4, 4.2),
        "mic": (0.0, 3.0, [0.5, 0], 0.6, 2.4),
        "guitar": (2.6, 2.9, [0.5, 0], 1.2, 2.6),
        "ball": (0.0, 3.1, [0.5, 0], 1.0, 1.0),
        "duck": (0.3, 1.5, [0.5, 0], 1.1, 0.9),
        "steam": (-0.2, 2.2, [0.5, 0], 1.6, 2.2),
    }
    for name in props:
        if name in placements:
            x, y, pivot, w, h = placements[name]
            bones.append({"name": name, "parent": "root", "x": x, "y": y})
            images.append({"name": name, "bone": name, "image": art(name), "width": w, "height": h, "pivot": pivot})
            if name == "spotlight":
                anims_love[name] = {"rotate": [[0, 0], [0.5, 12], [1.0, -12], [1.5, 8], [2.0, 0]]}
                anims_idle[name] = {"rotate": [[0, 0], [1.5, 4], [3.0, 0]]}
            elif name == "ball":
                anims_love[name] = {"translate": [[0, [0, 0]], [0.4, [0, 2.0]], [0.8, [0, 0]], [1.2, [0, 1.2]], [1.6, [0, 0]]],
                                    "rotate": [[0, 0], [1.6, 360]]}
            elif name == "duck":
                anims_love[name] = {"translate": [[0, [0, 0]], [0.5, [0.6, 0.1]], [1.0, [0, 0]], [1.5, [-0.6, 0.1]], [2.0, [0, 0]]]}
                anims_idle[name] = {"rotate": [[0, 0], [1.5, 6], [3.0, 0]]}
            elif name == "steam":
                anims_love[name] = {"scale": [[0, [1, 1]], [1.0, [1.2, 1.3]], [2.0, [1, 1]]]}
                anims_idle[name] = {"translate": [[0, [0, 0]], [1.5, [0, 0.2]], [3.0, [0, 0]]]}
            else:
                anims_love[name] = {"rotate": [[0, 0], [0.3, -10], [0.6, 10], [0.9, -6], [1.2, 0]]}
    # Hearts (and notes or sparkles) float up while the friends are cheered.
    float_kinds = [k for k in props if k in ("heart", "note", "sparkle")]
    for i in range(5):
        kindf = float_kinds[i % len(float_kinds)]
        bname = f"float{i + 1}"
        x = -2.2 + i * 1.1
        y = friend_y + 1.8 + (i % 2) * 0.4
        size = {"heart": (0.6, 0.54), "note": (0.5, 0.66), "sparkle": (0.5, 0.5)}[kindf]
        bones.append({"name": bname, "parent": "root", "x": x, "y": y})
        images.append({"name": bname, "bone": bname, "image": art(kindf), "width": size[0], "height": size[1],
                       "visible": False})
        t0 = 0.2 * i
        anims_love[bname] = {"translate": [[t0, [0, 0]], [t0 + 1.2, [0.2 * (1 if i % 2 else -1), 1.6]]],
                             "scale": [[t0, [0.5, 0.5]], [t0 + 0.3, [1.15, 1.15]], [t0 + 1.2, [1, 1]]]}
        visible = ([[0, False]] if t0 > 0 else []) + [[t0, True], [t0 + 1.2, False]]
        image_keys[bname] = {"visible": visible,
                             "color": [[t0, "#ffffffff"], [t0 + 0.8, "#ffffffff"], [t0 + 1.2, "#ffffff00"]]}
    doc = {
        "name": f"room{n}",
        "bones": bones,
        "images": images,
        "animations": {
            "idle": {"duration": 3, "bones": anims_idle},
            "love": {"duration": 2, "bones": anims_love, "images": image_keys},
        },
    }
    return doc, kind, props, caps


def fog():
    # A soft mist: clouds around the edges, a thin veil in the middle; taps blow it away.
    w, h = PANEL_W, PANEL_H
    p = [f'<rect width="{w}" height="{h}" fill="#FFFFFF" opacity="0.42"/>']
    puffs = [(0, 80, 150), (120, 0, 130), (300, -20, 140), (500, 10, 150), (690, 90, 160),
             (-20, 360, 140), (740, 420, 150), (-10, 650, 150), (730, 700, 140),
             (60, 900, 170), (300, 950, 170), (520, 930, 170), (700, 900, 150)]
    for x, y, r in puffs:
        p.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="0.85"/>')
        p.append(f'<circle cx="{x + r * 0.5:.0f}" cy="{y + r * 0.3:.0f}" r="{r * 0.7:.0f}" fill="#F4ECFF" opacity="0.8"/>')
    return svg(w, h, "\n".join(p))


def bubble_avatar():
    return svg(660, 170, f'<rect x="4" y="10" width="652" height="156" rx="40" fill="{DARK}" opacity="0.25"/>'
                         f'<rect x="4" y="4" width="652" height="156" rx="40" fill="#FFFFFF" stroke="{PURPLE}" stroke-width="6"/>')


def language_box():
    return svg(470, 124, f'<rect x="0" y="0" width="470" height="124" rx="28" fill="#FFFFFF" stroke="#E0D4F5" stroke-width="4"/>'
                         f'<path d="M0 50 l-22 14 l22 14 Z" fill="#FFFFFF"/>')


def bubble_role():
    return svg(300, 150, f'<rect x="4" y="4" width="292" height="112" rx="36" fill="#FFFFFF" stroke="{PINK}" stroke-width="6"/>'
                         f'<path d="M60 112 l-10 34 l40 -34 Z" fill="#FFFFFF" stroke="{PINK}" stroke-width="6" stroke-linejoin="round"/>'
                         f'<rect x="50" y="100" width="50" height="12" fill="#FFFFFF"/>')


def close_button():
    return svg(72, 72, f'<circle cx="36" cy="38" r="32" fill="{DARK}"/><circle cx="36" cy="34" r="32" fill="{PINK}" stroke="#FFFFFF" stroke-width="5"/>'
                       f'<path d="M24 22 L48 46 M48 22 L24 46" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>')


def back_button():
    return svg(132, 132, f'<circle cx="66" cy="72" r="60" fill="{DARK}"/><circle cx="66" cy="64" r="60" fill="{VIOLET}" stroke="#FFFFFF" stroke-width="7"/>'
                         f'<path d="M84 64 H46 M62 44 L42 64 L62 84" stroke="#FFFFFF" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')


# ---- tutorial ----

def story_page(n):
    w, h = 720, 1280
    p = []
    if n == 1:
        # Long ago: the world of fifty lands under a starry sky.
        p.append(f'<rect width="{w}" height="{h}" fill="#2E2466"/>')
        for i in range(40):
            x = (i * 97) % w
            y = (i * 53) % 560 + 20
            p.append(f'<circle cx="{x}" cy="{y}" r="{2 + i % 3}" fill="#FFFFFF" opacity="{0.5 + (i % 4) * 0.12:.2f}"/>')
        p.append(f'<circle cx="{w / 2}" cy="760" r="330" fill="#FFFFFF" opacity="0.08"/>')
        p.append(f'<circle cx="{w / 2}" cy="760" r="290" fill="#3BA7E0"/>')
        p.append(f'<circle cx="{w / 2 - 40}" cy="730" r="240" fill="#4FC3F7" opacity="0.35"/>')
        # Fifty little lands in patches of colour.
        cols = [GRASS, "#A9E08C", YELLOW, CORAL, "#C7A0FF", GRASS_DARK]
        k = 0
        for ring, count in ((90, 10), (170, 16), (245, 24)):
            for j in range(count):
                a = 2 * math.pi * j / count + ring
                x = w / 2 + ring * math.cos(a)
                y = 760 + ring * math.sin(a) * 0.92
                r = 22 + (k % 3) * 6
                p.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r}" ry="{r * 0.7:.0f}" fill="{cols[k % len(cols)]}" stroke="#FFFFFF" stroke-width="3"/>')
                k += 1
        p.append(f'<circle cx="{w / 2}" cy="760" r="290" fill="none" stroke="#FFFFFF" stroke-width="10" opacity="0.6"/>')
        p.append(f'<rect x="0" y="{h - 170}" width="{w}" height="170" fill="#241C52"/>')
    else:
        # Gather friends: the town with its flag, and a happy crowd walking in.
        p.append(f'<rect width="{w}" height="{h}" fill="{SKY}"/>')
        p.append(f'<circle cx="590" cy="560" r="70" fill="{YELLOW}"/>')
        p.append(f'<path d="M0 820 Q200 700 380 790 T720 760 V{h} H0 Z" fill="#A9E08C"/>')
        p.append(f'<rect y="980" width="{w}" height="{h - 980}" fill="{GRASS}"/>')
        for x, col, roof in ((120, CORAL, RED), (300, YELLOW, VIOLET), (480, "#9BD7FF", "#3D7BD9")):
            p.append(f'<rect x="{x - 70}" y="800" width="140" height="130" rx="16" fill="{col}"/>')
            p.append(f'<path d="M{x - 86} 812 L{x} 730 L{x + 86} 812 Z" fill="{roof}" stroke="{roof}" stroke-width="12" stroke-linejoin="round"/>')
            p.append(f'<rect x="{x - 22}" y="864" width="44" height="66" rx="12" fill="{WOOD}"/>')
        p.append(f'<path d="M630 940 V700" stroke="{WOOD}" stroke-width="10" stroke-linecap="round"/>')
        p.append(f'<path d="M636 700 l80 26 l-80 26 Z" fill="{PINK}"/>')
        for i in range(9):
            x = 70 + i * 72
            y = 1060 + (i % 2) * 50
            p.append(son(x, y, 30 + (i % 3) * 4, cap=[SON_CAP, PINK, TEAL][i % 3]))
    return svg(w, h, "\n".join(p))


def finger_simple():
    # The glove pointing down, drawn plainly: a round hand with the index finger below.
    w, h = 110, 150
    return svg(w, h,
               f'<rect x="42" y="70" width="28" height="76" rx="14" fill="#FFFFFF" stroke="{DARK}" stroke-width="6"/>'
               f'<rect x="14" y="10" width="84" height="78" rx="34" fill="#FFFFFF" stroke="{DARK}" stroke-width="6"/>'
               f'<path d="M34 58 v24 M54 58 v10 M74 58 v24" stroke="#D8CCEE" stroke-width="6" stroke-linecap="round"/>'
               f'<rect x="18" y="2" width="76" height="18" rx="9" fill="{PINK}" stroke="{DARK}" stroke-width="5"/>'
               f'<ellipse cx="56" cy="138" rx="8" ry="4" fill="#FFD6E4"/>')


def highlight_frame():
    return svg(96, 96, f'<rect x="6" y="6" width="84" height="84" rx="28" fill="none" stroke="#FFE066" stroke-width="8"/>'
                       f'<rect x="14" y="14" width="68" height="68" rx="22" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.8"/>')


def desc_box():
    return svg(120, 120, f'<rect x="4" y="10" width="112" height="106" rx="34" fill="{DARK}" opacity="0.35"/>'
                         f'<rect x="4" y="4" width="112" height="106" rx="34" fill="{CREAM}" stroke="{PURPLE}" stroke-width="6"/>')


def finger_controller():
    # The states the guide plays (units: canvas units; the finger's tip is its object's origin).
    return {
        "name": "guide_finger",
        "clips": {
            "tap": {"loop": True, "length": 0.9,
                    "curves": {"position": [[0, [0, 0]]], "rotation": [[0, 0]],
                               "scale": [[0, [1, 1]], [0.3, [0.86, 0.86]], [0.45, [0.86, 0.86]], [0.9, [1, 1]]]}},
            "down": {"loop": True, "length": 0.8,
                     "curves": {"rotation": [[0, 0]], "scale": [[0, [1, 1]]],
                                "position": [[0, [0, 20]], [0.4, [0, -25]], [0.8, [0, 20]]]}},
            "up": {"loop": True, "length": 0.8,
                   "curves": {"rotation": [[0, 180]], "scale": [[0, [1, 1]]],
                              "position": [[0, [0, -20]], [0.4, [0, 25]], [0.8, [0, -20]]]}},
        },
        "states": [{"name": "Idle", "clip": "tap"}, {"name": "Down", "clip": "down"}, {"name": "Up", "clip": "up"}],
        "default": "Idle",
    }


# ---- templates ----

def raw(texture, raycast=True, **extra):
    c = {"type": "RawImage", "raycastTarget": raycast}
    if texture:
        c["texture"] = texture
    c.update(extra)
    return c


def text(size, color="#FFFFFF", align="MiddleCenter", min_size=20, wrap=True):
    """The rooms' and guide's texts are white and wrap unless told otherwise."""
    return layout.text(size, color, align, wrap, min_size)


def rooms_template():
    icons = []
    names = ["FirstFloor", "CarthLaer", "SecondFkoor", "ThirdLaer"]
    for i, hid in enumerate((1001, 1002, 1003, 1004)):
        x = HOUSE_X[i] - PANEL_W / 2
        icons.append(node(f"House{hid}", [
            rect((ICON_W, ICON_H), (x, -(HOUSE_BASE + 6)), anchor=(0.5, 1), pivot=(0.5, 0)),
            raw(f"{ROOM_ART}house{hid - 1000}_closed.svg"),
            {"type": "CustomButton", "pressedScale": 0.94},
        ], [
            node("Lock", [rect((56, 64), (0, -48)), raw(f"{ROOM_ART}lock.svg", raycast=False)]),
        ]))
    rooms = []
    for i, hid in enumerate((1001, 1002, 1003, 1004)):
        rooms.append(node(names[i], [full()], [
            node("Room", [
                rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0)),
                {"type": "SkeletonGraphic", "skeleton": f"{ROOM_ANIM}room{hid - 1000}.json",
                 "startAnimation": "idle", "startLoop": True, "skeletonScale": 100, "hitTest": "Rect",
                 "raycastTarget": False},
            ]),
        ], active=False))
    smog = node("Smog", [full(), image(f"{ROOM_ART}fog.svg", raycast=False, color="#FFFFFF00")], active=False)
    avatar = node("Avatar", [
        rect((660, 170), (0, -24), anchor=(0.5, 1), pivot=(0.5, 1)),
        {"type": "AvatarController", "raw": "@SwitchEntrance/Avatar/Raw", "avater": "@SwitchEntrance/Avatar/Portrait", "languageBox": "@SwitchEntrance/Avatar/LanguageBox",
         "avaterText": "@SwitchEntrance/Avatar/LanguageBox/Text", "exit": "@SwitchEntrance/Avatar/Exit", "rate": 2,
         "AvatarList": ["Mia_head", "Lily_head", "Nora_head", "Ruby_head"]},
    ], [
        node("Raw", [full(), image(f"{ROOM_ART}bubble_avatar.svg", raycast=False, color="#FFFFFF00")]),
        node("Portrait", [rect((132, 132), (86, 0), anchor=(0, 0.5)), raw(f"art/heads/Mia_head.svg", raycast=False, color="#FFFFFF00")]),
        node("LanguageBox", [rect((470, 124), (-30, 0), anchor=(1, 0.5), pivot=(1, 0.5)),
                             image(f"{ROOM_ART}language_box.svg", raycast=False, color="#FFFFFF00")], [
            node("Text", [rect((440, 104), (0, 0)), text(32, PURPLE, min_size=20)]),
        ]),
        node("Exit", [rect((72, 72), (-4, -4), anchor=(1, 1), pivot=(0.5, 0.5)),
                      image(f"{ROOM_ART}close.svg", raycast=False, color="#FFFFFF00"),
                      {"type": "Button", "pressedScale": 0.9}]),
    ])
    role_text = node("RoleAnchor", [rect((10, 10), (0, 260), anchor=(0.5, 0))], [
        node("RoleText", [rect((300, 150), (-25, 320)),
                          {"type": "RoleTextController", "raw": "@SwitchEntrance/RoleAnchor/RoleText/Bubble",
                           "mText": "@SwitchEntrance/RoleAnchor/RoleText/Bubble/Text", "rate": 2}], [
            node("Bubble", [rect((300, 150), (0, 0)), image(f"{ROOM_ART}bubble_role.svg", raycast=False, color="#FFFFFF00")], [
                node("Text", [rect((260, 96), (0, 14)), text(28, "#C2418A", min_size=18)]),
            ]),
        ]),
    ])
    entrance = node("SwitchEntrance", [full()], [
        node("TapSurface", [full(), image(None, color="#FFFFFF00"),
                            {"type": "CustomDotButton", "my_longPressTime": 0.5}]),
        role_text,
        avatar,
        node("BackBtn", [rect((132, 132), (96, 96), anchor=(0, 0)), image(f"{ROOM_ART}back.svg"),
                         {"type": "CustomButton", "pressedScale": 0.92}]),
    ], active=False)
    click_texts = node("ClickTexts", [rect((10, 10), (-60, -60)),
                                      {"type": "HouseClickTextSpwan", "clickText": "@ClickTexts/ClickText"}], [
        node("ClickText", [rect((320, 96), (0, 0)), text(72, "#E8336E", min_size=36, wrap=False),
                           {"type": "CanvasGroup", "blocksRaycasts": False, "interactable": False}], active=False),
    ])
    root = node("Rooms", [
        full(),
        {"type": "RoomController",
         "firstFloor": "@Icons/House1001", "carthLaer": "@Icons/House1002",
         "secondFkoor": "@Icons/House1003", "thirdLaer": "@Icons/House1004",
         "FirstFloor": "@FirstFloor", "CarthLaer": "@CarthLaer", "SecondFkoor": "@SecondFkoor",
         "ThirdLaer": "@ThirdLaer", "switchEntrance": "@SwitchEntrance", "houseSpawn": "@ClickTexts",
         "SmogImage": "@Smog", "smogImage": "@Smog", "special": "@Icons", "avatar": "@SwitchEntrance/Avatar",
         "roleText": "@SwitchEntrance/RoleAnchor/RoleText", "tapSurface": "@SwitchEntrance/TapSurface",
         "backBtn": "@SwitchEntrance/BackBtn"},
    ], [node("Icons", [full()], icons)] + rooms + [smog, entrance, click_texts])
    return root


def guide_template():
    dim_color = "#1A1033A6"
    dims = [node(n, [rect((0, 0)), image(None, raycast=False, color=dim_color)])
            for n in ("DimTop", "DimBottom", "DimLeft", "DimRight")]
    frame = node("Frame", [rect((96, 96)), image(f"{GUIDE_ART}frame.svg", raycast=False, imageType="Sliced",
                                                  border=[36, 36, 36, 36])])
    desc = node("DescRoot", [rect((660, 180), (0, 480))], [
        node("DescBox", [rect((660, 180), (0, 0)), image(f"{GUIDE_ART}desc_box.svg", raycast=False, imageType="Sliced",
                                                          border=[44, 44, 44, 44])], [
            node("DescribeText", [rect((600, 118), (0, 14)), text(34, PURPLE, min_size=22)]),
            node("TapHint", [rect((600, 36), (0, -62)), text(24, "#9A7FC8", min_size=18, wrap=False),
                             {"type": "LocalizedText", "term": "GuideTapToContinue"}]),
        ]),
    ])
    finger_root = node("FingerRoot", [rect((10, 10))], [
        node("Finger", [rect((110, 150), (0, 0), pivot=(0.5, 0)), image(f"{GUIDE_ART}finger.svg", raycast=False),
                        {"type": "Animator", "controller": f"{GUIDE_ANIM}finger.json"}]),
        node("Tip", [rect((8, 8), (0, 0))]),
    ], active=False)
    story = [
        node("StoryBgPlus", [full(), {"type": "CanvasGroup", "blocksRaycasts": False},
                             image(f"{GUIDE_ART}story2.svg", raycast=False)], active=False),
        node("StoryBg", [full(), {"type": "CanvasGroup", "blocksRaycasts": False},
                         image(f"{GUIDE_ART}story1.svg", raycast=False)], active=False),
    ]
    return node("GuidePanel", [
        full(),
        {"type": "CanvasGroup"},
        {"type": "GuidePanel", "canvasGroup": "@", "ev": "@Bg", "describeText": "@DescRoot/DescBox/DescribeText",
         "fingger": "@FingerRoot/Finger", "storyBg": "@StoryBg", "storyBgPlus": "@StoryBgPlus", "bg": "@Bg",
         "fingerTip": "@FingerRoot/Tip", "dimTop": "@Dim/DimTop", "dimBottom": "@Dim/DimBottom",
         "dimLeft": "@Dim/DimLeft", "dimRight": "@Dim/DimRight", "highlightFrame": "@Dim/Frame",
         "tapHint": "@DescRoot/DescBox/TapHint"},
    ], [
        node("Bg", [full(), image(None, color="#00000000"), {"type": "Button"}, {"type": "EventPenetrate"}]),
        node("Dim", [full()], dims + [frame]),
    ] + story + [desc, finger_root])


def main():
    for i, (hid, _, _, _) in enumerate(HOUSES):
        n = hid - 1000
        write(f"{ROOM_ART}house{n}_closed.svg", house_front(i, False))
    for i, key in enumerate(["yilou", "che", "erlou", "dalou"]):
        write(f"{TEXTURES}{key}.svg", house_front(i, True))
    write(f"{ROOM_ART}lock.svg", padlock(False))
    write(f"{TEXTURES}bankaisuo.svg", padlock(True))
    for hid in ROOMS:
        doc, kind, props, caps = room_skeleton(hid)
        n = hid - 1000
        write_json(f"{ROOM_ANIM}room{n}.json", doc)
        write(f"{ROOM_ANIM}room{n}_bg.svg", room_background(kind))
        for i, cap in enumerate(caps):
            write(f"{ROOM_ANIM}room{n}_friend{i + 1}.svg", son_svg(cap=cap or SON_CAP, towel=cap is None))
        for p in props:
            write(f"{ROOM_ANIM}room{n}_{p}.svg", prop_svg(p))
    write(f"{ROOM_ART}fog.svg", fog())
    write(f"{ROOM_ART}bubble_avatar.svg", bubble_avatar())
    write(f"{ROOM_ART}language_box.svg", language_box())
    write(f"{ROOM_ART}bubble_role.svg", bubble_role())
    write(f"{ROOM_ART}close.svg", close_button())
    write(f"{ROOM_ART}back.svg", back_button())
    write(f"{GUIDE_ART}story1.svg", story_page(1))
    write(f"{GUIDE_ART}story2.svg", story_page(2))
    write(f"{GUIDE_ART}finger.svg", finger_simple())
    write(f"{GUIDE_ART}frame.svg", highlight_frame())
    write(f"{GUIDE_ART}desc_box.svg", desc_box())
    write_json(f"{GUIDE_ANIM}finger.json", finger_controller())
    write_json("layouts/town/Rooms.json", rooms_template())
    write_json("layouts/windows/GuidePanel.json", guide_template())
    print(f"wrote {len(written)} files")


if __name__ == "__main__":
    main()
