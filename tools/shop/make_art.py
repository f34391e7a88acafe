#!/usr/bin/env python3
"""Draws the shop's art as SVG, deterministically (no randomness, no clock): the 58 item pictures
(four houses, four stun batteries, five cheer items for each of the ten role chains in the role's
own colours), the state markers of an entry, the coin packs, the gift packs' art, the ad and
share icons and the two share pictures. Its output is committed:

  python3 tools/shop/make_art.py

  assets/art/shop/<item id>.svg     the item pictures ("Assets/Res/ShopTextures/<id>.png")
  assets/art/share/shareImg1.svg    the share pictures ("shareImg1", "shareImg2")
  assets/ui/shop/*.svg              markers, cards, coin packs, gift art, icons
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.svg import svg, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ITEMS = os.path.join(ROOT, "assets", "art", "shop")
SHARE = os.path.join(ROOT, "assets", "art", "share")
UI = os.path.join(ROOT, "assets", "ui", "shop")

INK = "#5B3F8C"      # outlines, the game's dark purple
PURPLE = "#7B61FF"
CREAM = "#FFF8EC"
WHITE = "#FFFFFF"
GOLD = "#FFC93C"
GOLD_DARK = "#E09A1F"
GOLD_LINE = "#B86E00"
RED = "#FF5C6C"
GREEN = "#51CF66"
GREEN_DARK = "#2B8A3E"
SKY = "#8FD3FF"

# One colour pair (main, dark) per role chain 3 to 12 (roles 101 to 110).
ROLE_COLOURS = [
    ("#FF7EB6", "#C2407E"), ("#FFB347", "#C7721A"), ("#7BD88F", "#2F8F4E"),
    ("#FF6B6B", "#B83232"), ("#9B8CFF", "#5B49C9"), ("#5CC8FF", "#1F7FB8"),
    ("#FFD93D", "#B8920C"), ("#F78FB3", "#B5507A"), ("#6EE7C8", "#23957A"),
    ("#FF9F68", "#C2582A"),
]


def write(folder, name, text):
    write_text(os.path.join(folder, name), text)


def shine(x, y, rx, ry):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" opacity="0.55"/>' % (x, y, rx, ry)


def halo(colour):
    # The soft disc every item picture stands on.
    return ['<circle cx="80" cy="84" r="70" fill="%s" opacity="0.18"/>' % colour,
            '<ellipse cx="80" cy="140" rx="46" ry="8" fill="%s" opacity="0.25"/>' % INK]


# ---- houses ----

def house_stage():
    return halo(PURPLE) + [
        '<rect x="22" y="96" width="116" height="40" rx="10" fill="#C98B4A" stroke="%s" stroke-width="5"/>' % INK,
        '<rect x="30" y="40" width="100" height="60" rx="8" fill="#FF8FA3" stroke="%s" stroke-width="5"/>' % INK,
        '<path d="M30 40 Q55 70 55 100 L30 100 Z" fill="#E0475F"/>',
        '<path d="M130 40 Q105 70 105 100 L130 100 Z" fill="#E0475F"/>',
        '<circle cx="80" cy="72" r="12" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
        '<rect x="22" y="30" width="116" height="16" rx="8" fill="%s" stroke="%s" stroke-width="5"/>' % (PURPLE, INK),
        shine(52, 104, 16, 4),
    ]


def house_camper():
    return halo("#4DABF7") + [
        '<rect x="18" y="52" width="124" height="70" rx="22" fill="#FFFFFF" stroke="%s" stroke-width="5"/>' % INK,
        '<rect x="18" y="88" width="124" height="16" fill="#4DABF7"/>',
        '<rect x="30" y="62" width="34" height="24" rx="6" fill="%s" stroke="%s" stroke-width="4"/>' % (SKY, INK),
        '<rect x="74" y="62" width="28" height="48" rx="6" fill="#FFD166" stroke="%s" stroke-width="4"/>' % INK,
        '<rect x="110" y="62" width="22" height="24" rx="6" fill="%s" stroke="%s" stroke-width="4"/>' % (SKY, INK),
        '<circle cx="46" cy="124" r="14" fill="#3D3D5C" stroke="%s" stroke-width="4"/>' % INK,
        '<circle cx="114" cy="124" r="14" fill="#3D3D5C" stroke="%s" stroke-width="4"/>' % INK,
        '<circle cx="46" cy="124" r="5" fill="#DDDDEE"/>',
        '<circle cx="114" cy="124" r="5" fill="#DDDDEE"/>',
        shine(44, 66, 9, 4),
    ]


def house_club():
    return halo(GREEN) + [
        '<path d="M20 72 L80 26 L140 72 Z" fill="#FF8C42" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % INK,
        '<rect x="30" y="70" width="100" height="62" rx="8" fill="#FFE8A3" stroke="%s" stroke-width="5"/>' % INK,
        '<rect x="66" y="94" width="28" height="38" rx="8" fill="#C98B4A" stroke="%s" stroke-width="4"/>' % INK,
        '<rect x="38" y="84" width="20" height="20" rx="5" fill="%s" stroke="%s" stroke-width="4"/>' % (SKY, INK),
        '<rect x="102" y="84" width="20" height="20" rx="5" fill="%s" stroke="%s" stroke-width="4"/>' % (SKY, INK),
        '<path d="M106 36 L106 14 L128 20 L106 26" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (RED, INK),
        shine(60, 56, 12, 4),
    ]


def house_inn():
    return halo("#FF6B9A") + [
        '<path d="M14 66 Q80 30 146 66 L132 74 L28 74 Z" fill="#D6336C" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % INK,
        '<rect x="28" y="72" width="104" height="60" rx="8" fill="%s" stroke="%s" stroke-width="5"/>' % (CREAM, INK),
        '<rect x="66" y="96" width="28" height="36" rx="6" fill="#845EF7" stroke="%s" stroke-width="4"/>' % INK,
        '<circle cx="46" cy="94" r="10" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
        '<circle cx="114" cy="94" r="10" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
        '<path d="M58 30 Q52 20 58 10 M80 26 Q74 16 80 6 M102 30 Q96 20 102 10" fill="none" stroke="#A5D8FF" stroke-width="5" stroke-linecap="round"/>',
        shine(56, 58, 14, 4),
    ]


# ---- stun batteries: more bars, warmer colour, bigger spark ----

def battery(level):
    colours = [("#74C0FC", "#1C7ED6"), ("#63E6BE", "#0CA678"), ("#FFD43B", "#F08C00"),
               ("#FF8787", "#E03131")]
    main, dark = colours[level - 1]
    body = halo(main) + [
        '<rect x="42" y="36" width="76" height="104" rx="16" fill="%s" stroke="%s" stroke-width="5"/>' % (WHITE, INK),
        '<rect x="64" y="24" width="32" height="14" rx="5" fill="%s" stroke="%s" stroke-width="4"/>' % (dark, INK),
    ]
    for i in range(level + 1):
        y = 120 - i * 20
        body.append('<rect x="52" y="%d" width="56" height="14" rx="5" fill="%s"/>' % (y, main if i < level else dark))
    body.append('<path d="M88 50 L70 84 L84 84 L74 116 L100 76 L86 76 L96 50 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (GOLD, INK))
    body.append(shine(58, 50, 8, 5))
    return body


# ---- cheer items, in the role's colours ----

def pompoms(main, dark):
    body = halo(main)
    for cx, cy in ((58, 82), (102, 82)):
        for k in range(8):
            a = k * math.pi / 4
            body.append('<circle cx="%.1f" cy="%.1f" r="16" fill="%s" stroke="%s" stroke-width="3"/>'
                        % (cx + 18 * math.cos(a), cy + 18 * math.sin(a), main if k % 2 else dark, INK))
        body.append('<circle cx="%d" cy="%d" r="16" fill="%s"/>' % (cx, cy, main))
    body += ['<rect x="52" y="108" width="12" height="30" rx="5" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
             '<rect x="96" y="108" width="12" height="30" rx="5" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
             shine(50, 68, 8, 4)]
    return body


def sneakers(main, dark):
    return halo(main) + [
        '<path d="M24 112 L28 70 Q34 60 50 64 L60 86 Q100 90 128 98 Q140 104 138 118 L24 118 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (main, INK),
        '<rect x="22" y="114" width="118" height="16" rx="8" fill="%s" stroke="%s" stroke-width="5"/>' % (WHITE, INK),
        '<path d="M46 78 L66 74 M50 88 L72 84 M56 98 L80 94" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % WHITE,
        '<path d="M112 44 L116 56 L128 58 L116 62 L112 74 L108 62 L96 58 L108 56 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (GOLD, INK),
        '<circle cx="132" cy="82" r="5" fill="%s"/>' % GOLD,
        '<path d="M90 104 L130 108" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % dark,
        shine(40, 72, 8, 4),
    ]


def microphone(main, dark):
    return halo(main) + [
        '<path d="M74 84 L64 134 Q80 142 96 134 L86 84 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (dark, INK),
        '<circle cx="80" cy="60" r="32" fill="%s" stroke="%s" stroke-width="5"/>' % (main, INK),
        '<path d="M52 52 Q80 66 108 52 M50 68 Q80 82 110 68" fill="none" stroke="%s" stroke-width="4"/>' % dark,
        '<path d="M80 22 L86 36 L100 38 L89 46 L92 60 L80 52 L68 60 L71 46 L60 38 L74 36 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (GOLD, INK),
        shine(66, 44, 9, 5),
    ]


def cape(main, dark):
    stripes = ["#FF6B6B", "#FFA94D", "#FFD43B", "#69DB7C", "#4DABF7"]
    body = halo(main) + [
        '<path d="M52 30 Q80 40 108 30 L134 134 Q80 148 26 134 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (main, INK)]
    for i, c in enumerate(stripes):  # the rainbow band along the hem
        body.append('<path d="M%d 134 Q80 %d %d 134" fill="none" stroke="%s" stroke-width="5"/>'
                    % (30 + i * 4, 118 - i * 8, 130 - i * 4, c))
    body += ['<rect x="46" y="24" width="68" height="14" rx="7" fill="%s" stroke="%s" stroke-width="4"/>' % (dark, INK),
             '<circle cx="80" cy="31" r="8" fill="%s" stroke="%s" stroke-width="3"/>' % (GOLD, INK),
             shine(64, 56, 8, 12)]
    return body


def trophy(main, dark):
    return halo(main) + [
        '<path d="M46 42 Q22 42 26 62 Q30 80 54 80" fill="none" stroke="%s" stroke-width="8"/>' % GOLD_LINE,
        '<path d="M114 42 Q138 42 134 62 Q130 80 106 80" fill="none" stroke="%s" stroke-width="8"/>' % GOLD_LINE,
        '<path d="M44 30 L116 30 L112 72 Q106 98 80 100 Q54 98 48 72 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (GOLD, INK),
        '<rect x="72" y="98" width="16" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD_DARK, INK),
        '<rect x="50" y="114" width="60" height="22" rx="6" fill="%s" stroke="%s" stroke-width="5"/>' % (main, INK),
        '<rect x="62" y="120" width="36" height="8" rx="4" fill="%s"/>' % dark,
        '<path d="M80 44 L85 56 L98 57 L88 65 L91 78 L80 71 L69 78 L72 65 L62 57 L75 56 Z" fill="%s"/>' % WHITE,
        shine(60, 42, 7, 5),
    ]


CHEER = [pompoms, sneakers, microphone, cape, trophy]


def item_pictures(config):
    houses = {1001: house_stage, 1002: house_camper, 1003: house_club, 1004: house_inn}
    made = 0
    for key, record in config["enhancementTable"].items():
        item = record["id"]
        chain, position = item // 1000, item % 1000
        if chain == 1:
            body = houses[item]()
        elif chain == 2:
            body = battery(min(position, 4))
        else:
            main, dark = ROLE_COLOURS[(chain - 3) % len(ROLE_COLOURS)]
            body = CHEER[(position - 1) % len(CHEER)](main, dark)
        write(ITEMS, "%d.svg" % item, svg(160, 160, body))
        made += 1
    return made


# ---- markers and cards ----

def markers():
    write(UI, "lock.svg", svg(96, 96, [
        '<circle cx="48" cy="48" r="44" fill="%s" opacity="0.55"/>' % INK,
        '<path d="M32 44 L32 34 Q32 18 48 18 Q64 18 64 34 L64 44" fill="none" stroke="%s" stroke-width="8"/>' % WHITE,
        '<rect x="24" y="42" width="48" height="36" rx="8" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
        '<circle cx="48" cy="58" r="5" fill="%s"/>' % INK,
        '<rect x="45" y="60" width="6" height="10" rx="3" fill="%s"/>' % INK]))
    write(UI, "sold.svg", svg(96, 96, [
        '<circle cx="48" cy="50" r="40" fill="%s"/>' % GREEN_DARK,
        '<circle cx="48" cy="46" r="40" fill="%s" stroke="%s" stroke-width="5"/>' % (GREEN, WHITE),
        '<path d="M28 48 L42 62 L70 32" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>' % WHITE]))
    write(UI, "tip.svg", svg(56, 56, [
        '<circle cx="28" cy="28" r="26" fill="%s"/>' % WHITE,
        '<circle cx="28" cy="28" r="21" fill="#FF3B5C"/>',
        '<path d="M28 38 L28 14 M18 24 L28 14 L38 24" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>' % WHITE]))
    write(UI, "mark.svg", svg(120, 120, [
        '<rect x="6" y="6" width="108" height="108" rx="30" fill="#DCD3FF" stroke="%s" stroke-width="5" stroke-dasharray="14 10"/>' % PURPLE,
        '<path d="M42 46 Q42 28 60 28 Q78 28 78 44 Q78 56 62 62 L62 74" fill="none" stroke="%s" stroke-width="11" stroke-linecap="round"/>' % PURPLE,
        '<circle cx="62" cy="92" r="7" fill="%s"/>' % PURPLE]))
    write(UI, "card.svg", svg(120, 120, [
        '<rect x="4" y="10" width="112" height="106" rx="28" fill="%s" opacity="0.25"/>' % INK,
        '<rect x="4" y="4" width="112" height="106" rx="28" fill="%s" stroke="#CFC4FF" stroke-width="5"/>' % WHITE]))
    write(UI, "section.svg", svg(200, 64, [
        '<rect x="4" y="8" width="192" height="52" rx="26" fill="#4B2F7C"/>',
        '<rect x="4" y="4" width="192" height="52" rx="26" fill="%s"/>' % PURPLE,
        '<rect x="24" y="12" width="152" height="10" rx="5" fill="%s" opacity="0.3"/>' % WHITE]))
    write(UI, "shop_bg.svg", svg(360, 640, [
        '<rect width="360" height="640" fill="#F3F0FF"/>',
        '<circle cx="40" cy="70" r="50" fill="#E5DBFF"/>', '<circle cx="320" cy="200" r="70" fill="#E5DBFF"/>',
        '<circle cx="70" cy="420" r="80" fill="#E5DBFF"/>', '<circle cx="300" cy="560" r="46" fill="#E5DBFF"/>']))
    write(UI, "price_pill.svg", svg(120, 56, [
        '<rect x="2" y="2" width="116" height="52" rx="26" fill="%s"/>' % INK]))
    write(UI, "badge.svg", svg(96, 64, [
        '<rect x="4" y="8" width="88" height="52" rx="26" fill="#B8124A"/>',
        '<rect x="4" y="4" width="88" height="52" rx="26" fill="#FF3B5C" stroke="%s" stroke-width="4"/>' % WHITE]))
    write(UI, "strike.svg", svg(16, 8, ['<rect x="0" y="2" width="16" height="4" rx="2" fill="#E03131"/>']))


# ---- coins ----

def coin(cx, cy, r):
    return ['<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy + r * 0.12, r, GOLD_DARK),
            '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g"/>' % (cx, cy, r, GOLD, GOLD_LINE, max(2, r * 0.12)),
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#FFE596" stroke-width="%g"/>' % (cx, cy, r * 0.66, max(2, r * 0.14)),
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" opacity="0.6"/>' % (cx - r * 0.35, cy - r * 0.45, r * 0.25, r * 0.15)]


def coin_packs(config):
    # Pack n shows a bigger heap: a coin, a stack, a pile, a bag, a chest.
    layouts = [
        [(80, 80, 34)],
        [(62, 92, 26), (98, 92, 26), (80, 62, 28)],
        [(50, 104, 22), (80, 104, 22), (110, 104, 22), (64, 78, 22), (96, 78, 22), (80, 52, 24)],
    ]
    for n in range(1, 6):
        body = ['<circle cx="80" cy="80" r="72" fill="%s" opacity="0.2"/>' % GOLD]
        if n <= 3:
            for c in layouts[n - 1]:
                body += coin(*c)
        elif n == 4:
            body += ['<path d="M48 70 Q40 140 80 140 Q120 140 112 70 Z" fill="#C98B4A" stroke="%s" stroke-width="5"/>' % INK,
                     '<path d="M58 70 L66 46 L94 46 L102 70" fill="#A8703A" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % INK,
                     '<rect x="52" y="62" width="56" height="12" rx="6" fill="%s" stroke="%s" stroke-width="4"/>' % (RED, INK)]
            body += coin(80, 104, 20) + coin(50, 124, 14) + coin(112, 126, 14)
        else:
            body += ['<rect x="28" y="76" width="104" height="60" rx="10" fill="#A8703A" stroke="%s" stroke-width="5"/>' % INK,
                     '<path d="M28 78 Q28 40 80 40 Q132 40 132 78 Z" fill="#C98B4A" stroke="%s" stroke-width="5"/>' % INK,
                     '<rect x="72" y="70" width="16" height="24" rx="4" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK)]
            body += coin(46, 40, 16) + coin(80, 30, 18) + coin(114, 40, 16)
        write(UI, "coin_pack_%d.svg" % n, svg(160, 160, body))
    write(UI, "coin_ad.svg", svg(160, 160, ['<circle cx="80" cy="80" r="72" fill="%s" opacity="0.2"/>' % GREEN]
                                  + coin(70, 86, 40) + [
        '<circle cx="116" cy="50" r="26" fill="%s" stroke="%s" stroke-width="5"/>' % (GREEN, WHITE),
        '<path d="M108 38 L130 50 L108 62 Z" fill="%s"/>' % WHITE]))
    write(UI, "coin_row.svg", svg(160, 120, [
        '<rect x="4" y="10" width="152" height="106" rx="30" fill="%s" opacity="0.25"/>' % INK,
        '<rect x="4" y="4" width="152" height="106" rx="30" fill="%s" stroke="#FFD98A" stroke-width="5"/>' % WHITE]))
    write(UI, "coin_row_red.svg", svg(160, 120, [
        '<rect x="4" y="10" width="152" height="106" rx="30" fill="#B8124A" opacity="0.35"/>',
        '<rect x="4" y="4" width="152" height="106" rx="30" fill="#FFF0F3" stroke="#FF3B5C" stroke-width="7"/>']))


# ---- icons ----

def icons():
    write(UI, "icon_ad.svg", svg(96, 96, [
        '<rect x="6" y="18" width="84" height="62" rx="16" fill="#2B8A3E"/>',
        '<rect x="6" y="14" width="84" height="62" rx="16" fill="%s" stroke="%s" stroke-width="5"/>' % (GREEN, WHITE),
        '<path d="M40 30 L64 45 L40 60 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (WHITE, WHITE),
        '<rect x="34" y="80" width="28" height="8" rx="4" fill="%s"/>' % INK]))
    write(UI, "icon_share.svg", svg(96, 96, [
        '<circle cx="48" cy="48" r="44" fill="#1C7ED6"/>',
        '<circle cx="48" cy="46" r="44" fill="#4DABF7" stroke="%s" stroke-width="4"/>' % WHITE,
        '<path d="M34 46 L62 30 M34 46 L62 62" stroke="%s" stroke-width="6"/>' % WHITE,
        '<circle cx="32" cy="46" r="10" fill="%s"/>' % WHITE,
        '<circle cx="64" cy="30" r="10" fill="%s"/>' % WHITE,
        '<circle cx="64" cy="62" r="10" fill="%s"/>' % WHITE]))
    write(UI, "icon_double.svg", svg(96, 96, [
        '<circle cx="48" cy="48" r="44" fill="#F08C00"/>',
        '<circle cx="48" cy="46" r="44" fill="#FFD43B" stroke="%s" stroke-width="4"/>' % WHITE,
        '<circle cx="36" cy="38" r="10" fill="%s"/>' % INK, '<path d="M20 66 Q36 46 52 66 Z" fill="%s"/>' % INK,
        '<circle cx="60" cy="38" r="10" fill="%s"/>' % PURPLE, '<path d="M44 66 Q60 46 76 66 Z" fill="%s"/>' % PURPLE]))
    write(UI, "icon_speed.svg", svg(96, 96, [
        '<circle cx="48" cy="48" r="44" fill="#C2255C"/>',
        '<circle cx="48" cy="46" r="44" fill="#FF6B9A" stroke="%s" stroke-width="4"/>' % WHITE,
        '<path d="M52 14 L26 52 L44 52 L38 80 L68 40 L50 40 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (GOLD, INK)]))
    write(UI, "icon_flash.svg", svg(96, 96, [
        '<circle cx="48" cy="48" r="42" fill="#74C0FC"/>',
        '<path d="M54 10 L24 54 L44 54 L36 86 L72 40 L52 40 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (GOLD, INK)]))


# ---- skills: one badge each ----

def skill_icons():
    faces = {
        1: ("#FF6B6B", ['<path d="M34 62 L58 38 L64 44 L40 68 Z M56 30 L70 26 L66 40 Z" fill="#FFFFFF" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % INK,
                        '<path d="M30 58 L40 68 M36 66 L28 74" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK]),
        2: ("#FFA94D", ['<path d="M48 20 L70 46 L56 46 L56 74 L40 74 L40 46 L26 46 Z" fill="#FFFFFF" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % INK]),
        3: ("#845EF7", ['<path d="M48 16 L56 38 L78 40 L60 54 L66 76 L48 64 L30 76 L36 54 L18 40 L40 38 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (GOLD, INK)]),
        4: ("#20C997", ['<path d="M52 14 L28 52 L44 52 L38 80 L68 40 L52 40 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (GOLD, INK)]),
        5: ("#F06595", ['<circle cx="38" cy="48" r="16" fill="#FFFFFF" stroke="%s" stroke-width="4"/>' % INK,
                        '<circle cx="58" cy="48" r="16" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK)]),
        6: ("#4DABF7", ['<path d="M70 48 A22 22 0 1 1 62 30" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>',
                        '<path d="M54 20 L70 28 L58 40 Z" fill="#FFFFFF"/>',
                        '<path d="M48 36 L48 50 L58 56" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>']),
    }
    for n, (colour, glyph) in faces.items():
        write(UI, "skill%d.svg" % n, svg(96, 96, [
            '<circle cx="48" cy="50" r="44" fill="%s"/>' % INK,
            '<circle cx="48" cy="46" r="44" fill="%s" stroke="%s" stroke-width="4"/>' % (colour, WHITE)] + glyph))


# ---- gift packs ----

def gifts():
    colours = {"starter_pack": ("#69DB7C", "#2F9E44"), "explorer_pack": ("#4DABF7", "#1864AB"),
               "champion_pack": ("#FFB347", "#D9480F")}
    for name, (main, dark) in colours.items():
        body = ['<circle cx="120" cy="120" r="110" fill="%s" opacity="0.22"/>' % main]
        for k in range(12):
            a = k * math.pi / 6
            body.append('<path d="M120 120 L%.1f %.1f L%.1f %.1f Z" fill="%s" opacity="0.18"/>'
                        % (120 + 118 * math.cos(a), 120 + 118 * math.sin(a),
                           120 + 118 * math.cos(a + 0.26), 120 + 118 * math.sin(a + 0.26), GOLD))
        body += ['<rect x="52" y="104" width="136" height="100" rx="14" fill="%s" stroke="%s" stroke-width="6"/>' % (main, INK),
                 '<rect x="40" y="78" width="160" height="36" rx="12" fill="%s" stroke="%s" stroke-width="6"/>' % (dark, INK),
                 '<rect x="108" y="78" width="24" height="126" fill="%s" stroke="%s" stroke-width="5"/>' % (GOLD, INK),
                 '<path d="M120 78 Q84 30 76 62 Q72 80 120 78 Q168 80 164 62 Q156 30 120 78 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (RED, INK),
                 shine(78, 120, 12, 7)]
        if name == "champion_pack":
            body += ['<path d="M96 20 L106 40 L120 22 L134 40 L144 20 L140 52 L100 52 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (GOLD, INK)]
        write(UI, "gift_%s.svg" % name, svg(240, 240, body))
    write(UI, "gift_panel.svg", svg(160, 160, [
        '<rect x="4" y="10" width="152" height="146" rx="40" fill="%s" opacity="0.35"/>' % INK,
        '<rect x="4" y="4" width="152" height="146" rx="40" fill="%s" stroke="%s" stroke-width="6"/>' % (CREAM, INK),
        '<rect x="4" y="4" width="152" height="52" rx="40" fill="#FFD166"/>',
        '<rect x="4" y="36" width="152" height="20" fill="#FFD166"/>',
        '<rect x="4" y="4" width="152" height="146" rx="40" fill="none" stroke="%s" stroke-width="6"/>' % INK]))


# ---- share pictures: the town and its cheering crowd, no words ----

def share_picture(variant):
    sky = ("#8FD3FF", "#FFB4A2")[variant - 1]
    body = ['<rect width="720" height="720" fill="%s"/>' % sky]
    if variant == 1:
        body += ['<circle cx="580" cy="140" r="70" fill="%s"/>' % GOLD,
                 '<ellipse cx="180" cy="150" rx="90" ry="34" fill="%s"/>' % WHITE,
                 '<ellipse cx="250" cy="130" rx="60" ry="30" fill="%s"/>' % WHITE]
    else:
        body += ['<circle cx="360" cy="420" r="150" fill="#FFD43B" opacity="0.8"/>']
        for k in range(8):
            body.append('<rect x="%d" y="%d" width="14" height="14" rx="4" fill="%s" transform="rotate(%d %d %d)"/>'
                        % (80 + k * 80, 60 + (k % 3) * 50, ["#FF6B6B", "#7B61FF", "#51CF66", "#FFD43B"][k % 4],
                           k * 25, 87 + k * 80, 67 + (k % 3) * 50))
    body += ['<path d="M0 500 Q180 420 360 480 Q540 540 720 460 L720 720 L0 720 Z" fill="#8CE99A"/>',
             '<path d="M0 580 Q240 520 480 580 Q600 610 720 570 L720 720 L0 720 Z" fill="#51CF66"/>',
             '<path d="M300 720 L340 520 L380 520 L420 720 Z" fill="#E9C46A"/>']
    houses = [(90, 430, "#FF8FA3"), (230, 400, "#FFD166"), (470, 400, "#74C0FC"), (610, 430, "#B197FC")]
    for x, y, c in houses:
        body += ['<rect x="%d" y="%d" width="90" height="80" rx="10" fill="%s" stroke="%s" stroke-width="6"/>' % (x - 45, y, c, INK),
                 '<path d="M%d %d L%d %d L%d %d Z" fill="#E8590C" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (x - 58, y + 4, x, y - 50, x + 58, y + 4, INK),
                 '<rect x="%d" y="%d" width="24" height="36" rx="6" fill="#C98B4A"/>' % (x - 12, y + 44)]
    crowd = ["#FF6B6B", "#7B61FF", "#FFA94D", "#20C997", "#F06595", "#4DABF7", "#FFD43B"]
    for i, c in enumerate(crowd):
        x = 130 + i * 76
        y = 610 - (i % 2) * 20
        body += ['<path d="M%d %d Q%d %d %d %d Z" fill="%s" stroke="%s" stroke-width="4"/>' % (x - 26, y + 50, x, y - 10, x + 26, y + 50, c, INK),
                 '<circle cx="%d" cy="%d" r="20" fill="#FFE0C2" stroke="%s" stroke-width="4"/>' % (x, y - 16, INK),
                 '<circle cx="%d" cy="%d" r="3" fill="%s"/>' % (x - 7, y - 18, INK),
                 '<circle cx="%d" cy="%d" r="3" fill="%s"/>' % (x + 7, y - 18, INK),
                 '<path d="M%d %d Q%d %d %d %d" fill="none" stroke="%s" stroke-width="3"/>' % (x - 7, y - 8, x, y - 2, x + 7, y - 8, INK),
                 '<path d="M%d %d L%d %d" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (x + 20, y + 10, x + 34, y - 24, INK),
                 '<circle cx="%d" cy="%d" r="10" fill="%s"/>' % (x + 36, y - 30, GOLD)]
    body += ['<rect x="160" y="236" width="400" height="84" rx="42" fill="%s" stroke="%s" stroke-width="8"/>' % (PURPLE, WHITE)]
    for i in range(5):
        x = 236 + i * 62
        body.append('<path d="M%d 254 L%d 272 L%d 274 L%d 286 L%d 304 L%d 294 L%d 304 L%d 286 L%d 274 L%d 272 Z" fill="%s"/>'
                    % (x, x + 7, x + 24, x + 11, x + 15, x, x - 15, x - 11, x - 24, x - 7, GOLD))
    write(SHARE, "shareImg%d.svg" % variant, svg(720, 720, body))


def main():
    with open(os.path.join(ROOT, "assets", "config", "GameConfig.json"), encoding="utf-8") as f:
        config = json.load(f)
    count = item_pictures(config)
    markers()
    coin_packs(config)
    icons()
    skill_icons()
    gifts()
    share_picture(1)
    share_picture(2)
    print("wrote %d item pictures and the shop's art" % count)


if __name__ == "__main__":
    main()
