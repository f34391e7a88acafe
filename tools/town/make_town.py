#!/usr/bin/env python3
"""Writes the town's art and templates: the backdrop the town camera sees (sky, the road the
followers walk, the four houses' fronts), the boss hit-point bar, the stun flash and tap sparks,
the spawn panel's buttons, and the templates of the town scene (the crowd controller, a follower,
a boss) and of its windows (SpawnPanel, StungunDialog). Deterministic; the output is committed.

  python3 tools/town/make_town.py

Art goes to assets/art/town/, world templates to assets/layouts/town/, windows to
assets/layouts/windows/. The followers' and bosses' animation frames are the animation data's
(assets/anim/follower; the bosses' pictures are make_bosses.py's).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import layout  # noqa: E402
from common.layout import node_extra as node, rect, stretch as full  # noqa: E402
from common.svg import json_text, star, svg, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART_DIR = os.path.join(ROOT, "assets", "art", "town")
TOWN_DIR = os.path.join(ROOT, "assets", "layouts", "town")
WIN_DIR = os.path.join(ROOT, "assets", "layouts", "windows")
GIFT_DIR = os.path.join(ROOT, "assets", "layouts", "gifts")
ART = "art/town/"
UI = "ui/game/"

# The game's palette (shared with the shell's art).
PURPLE = "#5B3F8C"
CREAM = "#FFF8EC"
SKY_TOP = "#8FD8FF"
SKY_LOW = "#DDF4FF"
GRASS = "#8BD46E"
GRASS_LIGHT = "#A9E08C"
GRASS_DARK = "#5FB446"
ROAD = "#F2D6A2"
ROAD_EDGE = "#E2BC7E"
WOOD = "#7A4B3A"
WINDOW = "#FFF6C8"
YELLOW = "#FFD166"
CORAL = "#FF9F6E"
RED = "#E8505B"
VIOLET = "#7B61FF"
TEAL = "#3BC9DB"
PINK = "#FF6B9A"

# The town camera: 720 x 471 pixels showing 6 world units across (120 pixels per unit), its
# centre at world (0, 0). Followers stand 2 units inside the bottom edge and 1 inside the top.
RT_W, RT_H = 720, 471
PX_PER_UNIT = 120.0
HALF_H = RT_H / PX_PER_UNIT / 2.0  # 1.9625


def world_y_to_px(y):
    return (HALF_H - y) * PX_PER_UNIT


ROAD_TOP = world_y_to_px(1.02)     # a little above the highest standing place
ROAD_BOTTOM = world_y_to_px(-0.06)  # a little below the lowest


def house(x, w, h, base, wall, roof, door, extra):
    """A house front standing on `base` (pixel y of its ground line), centred on x."""
    left = x - w / 2
    top = base - h
    parts = [
        f'<ellipse cx="{x}" cy="{base + 4}" rx="{w * 0.6:.0f}" ry="10" fill="#000000" opacity="0.12"/>',
        f'<rect x="{left:.0f}" y="{top:.0f}" width="{w}" height="{h}" rx="16" fill="{wall}"/>',
        f'<path d="M{left - 14:.0f} {top + 12:.0f} L{x:.0f} {top - h * 0.42:.0f} L{left + w + 14:.0f} '
        f'{top + 12:.0f} Z" fill="{roof}" stroke="{roof}" stroke-width="14" stroke-linejoin="round"/>',
        f'<rect x="{x - 22:.0f}" y="{base - 66:.0f}" width="44" height="66" rx="12" fill="{door}"/>',
        f'<circle cx="{x + 12:.0f}" cy="{base - 32:.0f}" r="4" fill="{YELLOW}"/>',
    ]
    parts += extra(left, top, w, h)
    return "\n".join(parts)


def bath_house(left, top, w, h):
    # Round windows and a steam cloud: the bath house.
    cx = left + w / 2
    return [
        f'<circle cx="{left + 30:.0f}" cy="{top + 40:.0f}" r="17" fill="{WINDOW}" stroke="#FFFFFF" stroke-width="5"/>',
        f'<circle cx="{left + w - 30:.0f}" cy="{top + 40:.0f}" r="17" fill="{WINDOW}" stroke="#FFFFFF" stroke-width="5"/>',
        f'<g fill="#FFFFFF" opacity="0.9"><circle cx="{cx + 30:.0f}" cy="{top - 58:.0f}" r="13"/>'
        f'<circle cx="{cx + 44:.0f}" cy="{top - 74:.0f}" r="10"/><circle cx="{cx + 56:.0f}" cy="{top - 88:.0f}" r="7"/></g>',
        f'<rect x="{cx - 26:.0f}" y="{top + 6:.0f}" width="52" height="16" rx="8" fill="{TEAL}"/>',
    ]


def garage(left, top, w, h):
    # A wide striped door: the car wash.
    cx = left + w / 2
    return [
        f'<rect x="{left + 12:.0f}" y="{top + 22:.0f}" width="{w - 24:.0f}" height="30" rx="8" fill="{WINDOW}"/>',
        f'<g stroke="#FFFFFF" stroke-width="5" opacity="0.7"><path d="M{left + 30:.0f} {top + 30:.0f} v14"/>'
        f'<path d="M{cx:.0f} {top + 30:.0f} v14"/><path d="M{left + w - 30:.0f} {top + 30:.0f} v14"/></g>',
        f'<g fill="{TEAL}"><circle cx="{left + 18:.0f}" cy="{top - 6:.0f}" r="7"/><circle cx="{left + w - 18:.0f}" cy="{top - 6:.0f}" r="7"/></g>',
    ]


def locker_room(left, top, w, h):
    # Two square windows and a flag: the locker room.
    return [
        f'<rect x="{left + 14:.0f}" y="{top + 22:.0f}" width="34" height="34" rx="7" fill="{WINDOW}"/>',
        f'<rect x="{left + w - 48:.0f}" y="{top + 22:.0f}" width="34" height="34" rx="7" fill="{WINDOW}"/>',
        f'<path d="M{left + w / 2:.0f} {top - 40:.0f} v-34" stroke="{WOOD}" stroke-width="5" stroke-linecap="round"/>',
        f'<path d="M{left + w / 2 + 2:.0f} {top - 74:.0f} l26 8 l-26 8 Z" fill="{PINK}"/>',
    ]


def hot_spring(left, top, w, h):
    # A pool with a steam swirl: the hot spring.
    cx = left + w / 2
    return [
        f'<rect x="{left + 16:.0f}" y="{top + 20:.0f}" width="{w - 32:.0f}" height="26" rx="13" fill="{WINDOW}"/>',
        f'<ellipse cx="{left + w + 2:.0f}" cy="{top + h - 8:.0f}" rx="30" ry="12" fill="{TEAL}" stroke="#FFFFFF" stroke-width="4"/>',
        f'<path d="M{cx - 10:.0f} {top - 50:.0f} q10 -12 0 -24 q-10 -12 0 -24" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.9"/>',
    ]


# The four houses, left to right, with their centres (render-texture pixels). The next screen
# puts a tap area over each (see SpawnPanel's "Houses" slot).
HOUSES = [
    ("bath", 95, CORAL, RED, bath_house),
    ("carwash", 275, YELLOW, VIOLET, garage),
    ("locker", 450, "#9BD7FF", "#3D7BD9", locker_room),
    ("spring", 630, "#FFB3C7", "#C2418A", hot_spring),
]
HOUSE_BASE = RT_H - 34
HOUSE_W, HOUSE_H = 136, 118


def backdrop():
    b = []
    b.append(f'<rect width="{RT_W}" height="{RT_H}" fill="{SKY_LOW}"/>')
    b.append(f'<rect width="{RT_W}" height="{ROAD_TOP * 0.7:.0f}" fill="{SKY_TOP}"/>')
    b.append(f'<g fill="#FFFFFF" opacity="0.9"><ellipse cx="120" cy="34" rx="56" ry="18"/>'
             f'<ellipse cx="158" cy="24" rx="34" ry="20"/><ellipse cx="560" cy="44" rx="48" ry="15"/>'
             f'<ellipse cx="596" cy="36" rx="28" ry="16"/></g>')
    b.append(f'<path d="M0 {ROAD_TOP - 10:.0f} Q180 {ROAD_TOP - 60:.0f} 360 {ROAD_TOP - 20:.0f} '
             f'T720 {ROAD_TOP - 30:.0f} V{RT_H} H0 Z" fill="{GRASS_LIGHT}"/>')
    # Trees along the far side of the road.
    for i, x in enumerate([40, 190, 330, 470, 640]):
        r = 26 + (i % 2) * 6
        y = ROAD_TOP - 8 - (i % 3) * 4
        b.append(f'<rect x="{x - 5}" y="{y - 14:.0f}" width="10" height="22" rx="4" fill="{WOOD}"/>')
        b.append(f'<circle cx="{x}" cy="{y - 30:.0f}" r="{r}" fill="{GRASS_DARK}"/>')
        b.append(f'<circle cx="{x - 8}" cy="{y - 38:.0f}" r="{r * 0.4:.0f}" fill="#FFFFFF" opacity="0.18"/>')
    b.append(f'<rect y="{ROAD_BOTTOM:.0f}" width="{RT_W}" height="{RT_H - ROAD_BOTTOM:.0f}" fill="{GRASS}"/>')
    # The road: a wide sandy band with soft edges and a few pebbles.
    b.append(f'<rect y="{ROAD_TOP:.0f}" width="{RT_W}" height="{ROAD_BOTTOM - ROAD_TOP:.0f}" fill="{ROAD}"/>')
    b.append(f'<rect y="{ROAD_TOP - 4:.0f}" width="{RT_W}" height="8" rx="4" fill="{ROAD_EDGE}"/>')
    b.append(f'<rect y="{ROAD_BOTTOM - 4:.0f}" width="{RT_W}" height="8" rx="4" fill="{ROAD_EDGE}"/>')
    pebbles = [(60, 0.3), (150, 0.7), (260, 0.45), (380, 0.2), (450, 0.8), (540, 0.35), (660, 0.6)]
    for x, f in pebbles:
        y = ROAD_TOP + (ROAD_BOTTOM - ROAD_TOP) * f
        b.append(f'<ellipse cx="{x}" cy="{y:.0f}" rx="7" ry="4" fill="{ROAD_EDGE}"/>')
    # A fence in front of the houses' gardens.
    fence_y = ROAD_BOTTOM + 16
    b.append(f'<rect y="{fence_y + 8:.0f}" width="{RT_W}" height="6" rx="3" fill="#FFFFFF" opacity="0.8"/>')
    for x in range(12, RT_W, 36):
        b.append(f'<rect x="{x}" y="{fence_y:.0f}" width="8" height="24" rx="4" fill="#FFFFFF" opacity="0.8"/>')
    for name, x, wall, roof, extra in HOUSES:
        b.append(f'<g id="house_{name}">' + house(x, HOUSE_W, HOUSE_H, HOUSE_BASE, wall, roof, WOOD, extra) + "</g>")
    # Flowers and bushes between the houses.
    for x in [185, 362, 540]:
        b.append(f'<circle cx="{x}" cy="{HOUSE_BASE - 12}" r="18" fill="{GRASS_DARK}"/>')
        b.append(f'<circle cx="{x - 6}" cy="{HOUSE_BASE - 18}" r="4" fill="{PINK}"/>'
                 f'<circle cx="{x + 7}" cy="{HOUSE_BASE - 10}" r="4" fill="{YELLOW}"/>')
    return svg(RT_W, RT_H, "\n".join(b))


def hp_track():
    return svg(180, 40, f'<rect x="0" y="0" width="180" height="40" rx="20" fill="{PURPLE}"/>'
                        f'<rect x="5" y="5" width="170" height="30" rx="15" fill="#3A2566"/>')


def hp_fill():
    return svg(170, 30, f'<rect x="0" y="0" width="170" height="30" rx="15" fill="#FF5C5C"/>'
                        f'<rect x="10" y="4" width="150" height="7" rx="3.5" fill="#FFFFFF" opacity="0.45"/>')


def spark():
    return svg(64, 64, f'<polygon points="{star(32, 32, 31, 8, 4)}" fill="#FFFFFF"/>'
                       f'<circle cx="32" cy="32" r="7" fill="#FFFFFF"/>')


def bolt():
    # The stun flash's bolt: a fat zigzag, yellow with a white rim, centred in a square.
    return svg(120, 120, f'<path d="M70 4 L28 66 H56 L44 116 L94 46 H64 Z" fill="#FFE45C" '
                         f'stroke="#FFFFFF" stroke-width="7" stroke-linejoin="round"/>'
                         f'<path d="M66 18 L42 56 H60" fill="none" stroke="#FFFFFF" stroke-width="5" '
                         f'stroke-linecap="round" stroke-linejoin="round" opacity="0.7"/>')


def tap_star():
    return svg(48, 48, f'<polygon points="{star(24, 24, 23, 10, 5)}" fill="#FFFFFF"/>')


BOLT = "M58 6 L22 58 H46 L36 94 L78 38 H54 Z"


def bolt_icon():
    return svg(120, 120,
               f'<circle cx="60" cy="64" r="54" fill="#3A2566"/>'
               f'<circle cx="60" cy="58" r="54" fill="{VIOLET}" stroke="#FFFFFF" stroke-width="6"/>'
               f'<g transform="translate(2 6)"><path d="{BOLT}" fill="#FFE066" stroke="#B86E00" '
               f'stroke-width="5" stroke-linejoin="round"/></g>')


def stungun_art():
    # The dialog's picture: a friendly zapper with sparks.
    return svg(240, 180,
               f'<ellipse cx="120" cy="166" rx="80" ry="10" fill="#000000" opacity="0.12"/>'
               f'<rect x="40" y="70" width="130" height="56" rx="24" fill="{VIOLET}" stroke="{PURPLE}" stroke-width="6"/>'
               f'<rect x="70" y="110" width="40" height="56" rx="14" fill="{VIOLET}" stroke="{PURPLE}" stroke-width="6"/>'
               f'<rect x="160" y="84" width="34" height="28" rx="8" fill="#FFE066" stroke="#B86E00" stroke-width="5"/>'
               f'<circle cx="80" cy="92" r="9" fill="#FFFFFF" opacity="0.6"/>'
               f'<polygon points="{star(214, 60, 22, 7, 4)}" fill="#FFE066"/>'
               f'<polygon points="{star(220, 130, 14, 5, 4, 20)}" fill="#FFE066"/>'
               f'<polygon points="{star(196, 30, 10, 4, 4)}" fill="#FFFFFF"/>')


def tap_button():
    # The town's big tap button: a round cream button with a pointing hand and a son's cap.
    return svg(220, 220,
               f'<circle cx="110" cy="118" r="100" fill="#C2418A"/>'
               f'<circle cx="110" cy="108" r="100" fill="{PINK}" stroke="#FFFFFF" stroke-width="8"/>'
               f'<circle cx="110" cy="108" r="76" fill="#FF8FB4"/>'
               f'<ellipse cx="76" cy="52" rx="28" ry="12" fill="#FFFFFF" opacity="0.45"/>')


def panel_ground():
    # The panel's lower part, below the town: a meadow with a winding path.
    w, h = 720, 441
    return svg(w, h,
               f'<rect width="{w}" height="{h}" fill="{GRASS}"/>'
               f'<path d="M0 60 Q180 20 360 60 T720 50 V{h} H0 Z" fill="{GRASS_LIGHT}"/>'
               f'<path d="M300 {h} Q330 300 380 200 Q420 120 360 0 H420 Q480 120 440 220 Q400 320 420 {h} Z" fill="{ROAD}" opacity="0.7"/>'
               f'<g fill="{GRASS_DARK}"><circle cx="40" cy="400" r="40"/><circle cx="690" cy="380" r="46"/>'
               f'<circle cx="620" cy="430" r="30"/></g>'
               + "".join(flower(x, y, c) for x, y, c in FLOWERS))


# Flowers of the meadow below the town, placed clear of the panel's buttons and their labels
# (the stun gun at the left, the tap button in the middle, the gift buttons at the right).
FLOWERS = [(215, 110, PINK), (250, 150, YELLOW), (150, 80, "#FFFFFF"),
           (500, 100, YELLOW), (470, 140, PINK), (530, 160, "#FFFFFF")]


def flower(x, y, petal):
    petals = "".join(
        f'<circle cx="{x + 7 * math.cos(math.radians(a)):.1f}" cy="{y + 7 * math.sin(math.radians(a)):.1f}" r="5.5"/>'
        for a in range(-90, 270, 72))
    return (f'<g fill="{petal}">{petals}</g><circle cx="{x}" cy="{y}" r="4.5" fill="{CORAL if petal != CORAL else YELLOW}"/>')


def badge():
    return svg(96, 56, f'<rect x="2" y="4" width="92" height="50" rx="25" fill="#3A2566"/>'
                       f'<rect x="2" y="0" width="92" height="50" rx="25" fill="{RED}" stroke="#FFFFFF" stroke-width="5"/>')


def reward_bubble():
    return svg(200, 88, f'<rect x="2" y="6" width="196" height="80" rx="40" fill="#B86E00" opacity="0.5"/>'
                        f'<rect x="2" y="2" width="196" height="80" rx="40" fill="{CREAM}" stroke="#B86E00" stroke-width="5"/>')


# The gift-pack buttons of the spawn panel, one per pack of the configuration (by product name):
# a wrapped present in the pack's colours.
GIFTS = [
    ("starter_pack", "#51CF66", "#2B8A3E", "#FFE066"),
    ("explorer_pack", "#4DABF7", "#1864AB", "#FF8FB4"),
    ("champion_pack", "#FFC93C", "#B86E00", "#E8505B"),
]


def gift_icon(box, dark, ribbon):
    return svg(120, 120,
               f'<ellipse cx="60" cy="112" rx="44" ry="7" fill="#000000" opacity="0.15"/>'
               f'<rect x="16" y="50" width="88" height="60" rx="12" fill="{dark}"/>'
               f'<rect x="16" y="46" width="88" height="58" rx="12" fill="{box}"/>'
               f'<rect x="10" y="34" width="100" height="24" rx="10" fill="{box}" stroke="{dark}" stroke-width="4"/>'
               f'<rect x="52" y="34" width="16" height="70" fill="{ribbon}"/>'
               f'<path d="M60 34 C40 6 18 22 40 34 Z" fill="{ribbon}" stroke="{dark}" stroke-width="3"/>'
               f'<path d="M60 34 C80 6 102 22 80 34 Z" fill="{ribbon}" stroke="{dark}" stroke-width="3"/>'
               f'<ellipse cx="34" cy="60" rx="10" ry="5" fill="#FFFFFF" opacity="0.5"/>')


# ---- templates ----

def image(sprite, raycast=True, **extra):
    # the sprite comes before raycastTarget here (the rooms' builder writes it after)
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    c.update(extra)
    return c


def text(size, color="#FFFFFF", align="MiddleCenter", min_size=24, wrap=False):
    """The town's texts are white and do not wrap unless told otherwise."""
    return layout.text(size, color, align, wrap, min_size)


def label(name, term, size, box, pos=(0, 0), color="#FFFFFF", wrap=False, min_size=24):
    return node(name, [rect(box, pos), text(size, color, wrap=wrap, min_size=min_size),
                       {"type": "LocalizedText", "term": term}])


# The preview and the panel's lower part, in panel units (the panel is 720 wide).
PREVIEW_H = RT_H


def spawn_panel():
    preview = node("Preview", [
        rect((RT_W, RT_H), (0, 0), anchor=(0.5, 1), pivot=(0.5, 1)),
        {"type": "RawImage", "raycastTarget": True},
        {"type": "UIRectPosition"},
        {"type": "WorldPreview", "hitMask": ["Boss"]},
    ], [
        # The road's centre, world (0, 0.5): 60 units above the preview's middle. Turned so that
        # its up direction runs along the road (a little rising to the right).
        node("RoadCenter", [rect((2, 2), (0, 60)), {"type": "UIRectPosition"}], rotation=-88),
    ])
    ground = node("Ground", [
        rect((0, -PREVIEW_H), (0, 0), anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0)),
        image(ART + "panel_ground.svg", raycast=False),
    ])
    houses = node("Houses", [full()])
    son_btn = node("SonButton", [
        rect((220, 220), (0, 200), anchor=(0.5, 0)),
        image(ART + "tap_button.svg"),
        {"type": "CustomButton", "pressedScale": 0.92},
    ], [
        node("Icon", [rect((120, 120), (0, 14)), image(UI + "tab_town.svg", raycast=False)]),
        label("Label", "TownTapBtn", 36, (170, 48), (0, -56)),
    ])
    electric = node("ElectricBtn", [
        rect((150, 150), (110, 200), anchor=(0, 0)),
        image(ART + "stungun_button.svg"),
        {"type": "CustomButton", "pressedScale": 0.92},
    ], [
        node("CountBadge", [rect((96, 56), (46, 54)), image(ART + "badge.svg", raycast=False)], [
            node("Count", [rect((80, 44), (0, 3)), text(32)]),
        ]),
        label("Label", "StungunTitle", 28, (190, 40), (0, -96), color=PURPLE, min_size=20),
    ])
    gift_box = node("GiftBox", [
        rect((150, 420), (-95, 120), anchor=(1, 0), pivot=(0.5, 0)),
        {"type": "VerticalLayoutGroup", "spacing": 40, "childAlignment": "LowerCenter",
         "childForceExpandWidth": False, "childForceExpandHeight": False},
    ])
    reward = node("BossReward", [rect((200, 88), (0, 0)), image(ART + "reward_bubble.svg", raycast=False)], [
        node("Coin", [rect((64, 64), (-56, 2)), image(UI + "icon_coin.svg", raycast=False)]),
        node("RewardText", [rect((120, 60), (28, 2)), text(40, "#B86E00", align="MiddleLeft")]),
    ])
    panel = node("SpawnPanel", [
        rect((0, -368), (0, -16), anchor=(0, 0), anchor_max=(1, 1)),
        {"type": "CanvasGroup"},
        {"type": "SpawnPanel",
         "controllerPrefab": "layouts/town/SpawnController.json",
         "roomPrefab": "layouts/town/Rooms.json",
         "SonButton": "@SonButton", "electricBtnButton": "@ElectricBtn",
         "Flashcounttext": "@ElectricBtn/CountBadge/Count",
         "roadCenter": "@Preview/RoadCenter", "previewImg": "@Preview",
         "houseBtn": "@Houses", "oneHouseBtn": "@Houses", "backSceneBtn": "@Houses",
         "electricBtn": "@ElectricBtn", "houseLayer": "@Houses",
         "bossReward": "@BossReward", "rewardText": "@BossReward/RewardText", "giftBox": "@GiftBox"},
    ], [ground, preview, houses, son_btn, electric, gift_box, reward])
    return panel


def stungun_dialog():
    panel = node("Panel", [rect((620, 560), (0, 0)), image(UI + "panel.svg", imageType="Sliced", border=[48, 48, 48, 48])], [
        node("Ribbon", [rect((420, 96), (0, 268)), image(UI + "title_ribbon.svg", raycast=False)], [
            label("Title", "StungunTitle", 40, (320, 60), (0, 8)),
        ]),
        node("Art", [rect((240, 180), (0, 120)), image(ART + "stungun_art.svg", raycast=False)]),
        node("Des", [rect((540, 110), (0, -20)), text(32, PURPLE, wrap=True, min_size=24),
                     {"type": "LocalizedText", "term": "FlashNeedSonCount"}, {"type": "RedBlink", "text": "@."}]),
        label("Hint", "StungunHint", 26, (540, 44), (0, -95), color="#8A6FB8", min_size=20),
        node("PayBtn", [rect((260, 100), (0, -190)), image(UI + "button_green.svg"),
                        {"type": "CustomButton", "pressedScale": 0.93}], [
            label("Label", "StungunBuy", 36, (220, 70), (0, 4)),
        ]),
        node("CloseBtn", [rect((96, 96), (270, 240)), image(UI + "close.svg"),
                          {"type": "CustomButton", "pressedScale": 0.9}]),
    ])
    return node("StungunDialog", [
        full(), {"type": "CanvasGroup"},
        {"type": "StungunDialog", "closeBtn": "@Panel/CloseBtn", "payBtn": "@Panel/PayBtn",
         "des": "@Panel/Des", "redBlink": "@Panel/Des"},
    ], [node("Backdrop", [full(), image(UI + "backdrop.svg", color="#FFFFFFA0")]), panel])


# World templates. A follower and a boss keep their walking on the root and their animation on
# a child ("Body"), whose clips set its scale and rotation.
FONT = "fonts/NotoSans-Bold.subset.ttf"


def spawn_controller():
    return node("SpawnController", [
        {"type": "SpawnController", "maxSize": 30,
         "sonPrefab": "layouts/town/Son.json", "bossPrefab": "layouts/town/Boss.json",
         "flashEffect": "@Flash", "flashBolt": "@Flash/Bolt"},
    ], [
        node("Backdrop", [{"type": "SpriteRenderer", "sprite": {"file": ART + "backdrop.svg", "width": RT_W},
                           "sortingLayer": "Background"}], scale=[100.0 / PX_PER_UNIT, 100.0 / PX_PER_UNIT]),
        node("Flash", [{"type": "ParticleSystem", "sprite": {"file": ART + "spark.svg", "width": 48},
                        "sortingLayer": "Effects", "duration": 0.25, "loop": False, "playOnAwake": False,
                        "emissionRate": 60, "burst": 28, "maxParticles": 60, "lifetime": 0.7,
                        "speed": 2.8, "spreadDegrees": 360, "startSize": 0.5, "endSize": 0.1,
                        "startColor": "#FFE45C", "endColor": "#FFFFFF00", "gravity": [0, -1.5],
                        "emitBox": [0.5, 0.6]}], [
            # One big bolt over the boss, gone in a third of a second.
            node("Bolt", [{"type": "ParticleSystem", "sprite": {"file": ART + "bolt.svg", "width": 160},
                           "sortingLayer": "Effects", "sortingOrder": 1, "duration": 0.05, "loop": False,
                           "playOnAwake": False, "emissionRate": 0, "burst": 1, "maxParticles": 1,
                           "lifetime": 0.35, "speed": 0, "spreadDegrees": 0, "startSize": 1.5,
                           "endSize": 1.1, "startColor": "#FFFFFF", "endColor": "#FFE45C00",
                           "gravity": [0, 0]}]),
        ]),
    ])


def son():
    return node("Son", [
        {"type": "SonController", "moveSpeed": 5, "ani": "@Body", "spriteRenderer": "@Body"},
    ], [
        node("Body", [
            {"type": "SpriteRenderer", "sprite": "anim/follower/son_idle.svg", "sortingLayer": "Actors"},
            {"type": "Animator", "controller": "anim/follower/son.json"},
        ]),
    ], layer="Son", scale=[0.34, 0.34])


def boss():
    return node("Boss", [
        {"type": "BossController",
         "controllers": ["anim/boss/boss1.json", "anim/boss/boss2.json", "anim/boss/boss3.json"],
         "ani": "@Body", "render": "@Body", "hpRender": "@HpBar/Fill", "hpText": "@HpBar/HpText",
         "killSonEffect": "@KillText", "killAni": "@Hit"},
        {"type": "Boosdie"},
        {"type": "PolygonCollider2D", "box": {"size": [1.7, 1.8], "center": [0, 0]}},
    ], [
        node("Body", [
            {"type": "SpriteRenderer", "sprite": "anim/boss/boss1_idle.svg", "sortingLayer": "Actors",
             "sortingOrder": 1},
            {"type": "Animator", "controller": "anim/boss/boss1.json"},
            {"type": "BossAniController"},
        ]),
        node("HpBar", [
            {"type": "SpriteRenderer", "sprite": ART + "hp_track.svg", "sortingLayer": "Texts"},
        ], [
            node("Fill", [{"type": "SpriteRenderer", "sprite": ART + "hp_fill.svg", "sortingLayer": "Texts",
                           "sortingOrder": 1}]),
            node("HpText", [{"type": "WorldText", "font": FONT, "fontSize": 40, "color": "#FFFFFF",
                             "characterSize": 0.0075, "sortingLayer": "Texts", "sortingOrder": 2}]),
        ], position=[0, 1.18, 0]),
        node("KillText", [{"type": "WorldText", "font": FONT, "fontSize": 44, "color": "#E8505B",
                           "characterSize": 0.014, "sortingLayer": "Texts", "sortingOrder": 3}], active=False),
        node("Hit", [
            {"type": "SpriteRenderer", "sprite": "anim/fx/hit_burst.svg", "sortingLayer": "Effects"},
            {"type": "Animator", "controller": "anim/fx/hit.json"},
        ], active=False),
    ], layer="Boss", scale=[0.45, 0.45])


def gift_label():
    # The name plate under a gift button.
    return svg(150, 44, f'<rect x="2" y="5" width="146" height="37" rx="18.5" fill="#3A2566"/>'
                        f'<rect x="2" y="2" width="146" height="37" rx="18.5" fill="{PURPLE}" '
                        f'stroke="#FFFFFF" stroke-width="3"/>')


def gift_button(product):
    # The plate hangs below the present, in the spacing the gift box leaves between buttons.
    return node(product + "Btn", [
        rect((130, 130)),
        image(ART + product + "_btn.svg"),
        {"type": "CustomButton", "pressedScale": 0.92},
    ], [node("Plate", [rect((150, 44), (0, -70)), image(ART + "gift_label.svg", raycast=False)], [
        label("Label", "GiftBtn", 24, (132, 34), (0, 1), min_size=16),
    ])])


def write(path, text):
    # this generator has always written with the platform's line ends
    write_text(path, text, newline=None)


def write_json(path, doc):
    write(path, json_text(doc))


def main():
    art = {
        "backdrop.svg": backdrop(), "hp_track.svg": hp_track(), "hp_fill.svg": hp_fill(),
        "spark.svg": spark(), "bolt.svg": bolt(), "tap_star.svg": tap_star(), "stungun_button.svg": bolt_icon(),
        "stungun_art.svg": stungun_art(), "tap_button.svg": tap_button(),
        "panel_ground.svg": panel_ground(), "badge.svg": badge(), "reward_bubble.svg": reward_bubble(),
        "gift_label.svg": gift_label(),
    }
    for product, box, dark, ribbon in GIFTS:
        art[product + "_btn.svg"] = gift_icon(box, dark, ribbon)
        write_json(os.path.join(GIFT_DIR, product + "Btn.json"), gift_button(product))
    for name, body in art.items():
        write(os.path.join(ART_DIR, name), body)
    write_json(os.path.join(TOWN_DIR, "SpawnController.json"), spawn_controller())
    write_json(os.path.join(TOWN_DIR, "Son.json"), son())
    write_json(os.path.join(TOWN_DIR, "Boss.json"), boss())
    write_json(os.path.join(WIN_DIR, "SpawnPanel.json"), spawn_panel())
    write_json(os.path.join(WIN_DIR, "StungunDialog.json"), stungun_dialog())


if __name__ == "__main__":
    main()
