#!/usr/bin/env python3
"""Draws the achievement panel's and the settings dialogs' art as SVG, deterministically (no
randomness, no clock), in the game's flat, rounded look. Its output is committed:

  python3 tools/achieve/make_art.py

  assets/ui/achieve/badge<1..11>.svg       the achievements' header badges
  assets/ui/achieve/header.svg             a header's card, header_glow.svg the unfolded highlight
  assets/ui/achieve/reward_*.svg           reward icons: coin, speed, crit, attack, ad, share
  assets/ui/achieve/stage_*.svg            stage button states: locked, ready, ad, share, received
  assets/ui/achieve/boss<1..3>.svg         boss avatars (the town's three bosses, framed)
  assets/ui/achieve/slider_*.svg           slider skin: track, fill, handle
  assets/ui/achieve/arrow_left/right.svg   the language arrows
  assets/ui/achieve/sex<0..2>.svg          gender icons: neutral, man, woman
  assets/ui/achieve/*.svg                  the received tick, spark, list well, tip bubble, icons
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.svg import star, svg, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "ui", "achieve")

INK = "#5B3F8C"
CREAM = "#FFF8EC"
WHITE = "#FFFFFF"
GOLD = "#FFC93C"
GOLD_DARK = "#E09A1F"
GOLD_LINE = "#B86E00"
RED = "#FF5C6C"
GREEN = "#51CF66"
GREEN_DARK = "#2B8A3E"
BLUE = "#4DABF7"
BLUE_DARK = "#1C7ED6"
ORANGE = "#FF922B"
ORANGE_DARK = "#D9480F"
GREY = "#CED4DA"
GREY_DARK = "#868E96"
PURPLE = "#7B61FF"
PURPLE_DARK = "#5B49C9"
PINK = "#FF7EB6"
PINK_DARK = "#C2407E"
TEAL = "#20C997"
TEAL_DARK = "#0B7A5B"

# The eleven achievements' badge colours (main, dark).
BADGE_COLOURS = [
    (GREEN, GREEN_DARK), (BLUE, BLUE_DARK), (ORANGE, ORANGE_DARK), (PINK, PINK_DARK),
    (PURPLE, PURPLE_DARK), (RED, "#C92A2A"), (TEAL, TEAL_DARK), ("#FAB005", "#C77C02"),
    ("#F06595", "#A61E4D"), ("#22B8CF", "#0B7285"), ("#845EF7", "#5F3DC4"),
]


def write(name, text):
    write_text(os.path.join(OUT, name), text)


# ---- badge symbols (white on the badge's colour), drawn in a 100 x 100 box ----

def sym_speed():
    return ['<path d="M30 62 A22 22 0 1 1 70 62" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>',
            '<path d="M50 58 L66 38" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>',
            '<circle cx="50" cy="58" r="7" fill="#FFFFFF"/>']


def sym_crowd():
    out = []
    for x, y, r in ((32, 46, 11), (68, 46, 11), (50, 40, 13)):
        out.append('<circle cx="%d" cy="%d" r="%d" fill="#FFFFFF"/>' % (x, y, r))
    out.append('<path d="M18 76 Q32 54 46 76 Z" fill="#FFFFFF"/>')
    out.append('<path d="M54 76 Q68 54 82 76 Z" fill="#FFFFFF"/>')
    out.append('<path d="M32 78 Q50 50 68 78 Z" fill="#FFFFFF"/>')
    return out


def sym_tap():
    return ['<circle cx="50" cy="36" r="16" fill="none" stroke="#FFFFFF" stroke-width="5" opacity="0.7"/>',
            '<rect x="43" y="30" width="14" height="40" rx="7" fill="#FFFFFF"/>',
            '<rect x="34" y="52" width="32" height="26" rx="12" fill="#FFFFFF"/>']


def sym_heart():
    return ['<path d="M50 80 C20 60 18 40 30 30 C40 22 48 28 50 36 C52 28 60 22 70 30 C82 40 80 60 50 80 Z" fill="#FFFFFF"/>']


def sym_gift():
    return ['<rect x="24" y="44" width="52" height="36" rx="6" fill="#FFFFFF"/>',
            '<rect x="20" y="34" width="60" height="14" rx="5" fill="#FFFFFF"/>',
            '<rect x="46" y="34" width="8" height="46" fill="#000000" opacity="0.15"/>',
            '<path d="M50 34 C38 18 26 24 34 34 Z M50 34 C62 18 74 24 66 34 Z" fill="#FFFFFF"/>']


def sym_boss():
    return ['<path d="M28 40 L34 20 L44 34 Z M72 40 L66 20 L56 34 Z" fill="#FFFFFF"/>',
            '<ellipse cx="50" cy="54" rx="26" ry="24" fill="#FFFFFF"/>',
            '<circle cx="41" cy="50" r="4" fill="#000000" opacity="0.45"/>',
            '<circle cx="59" cy="50" r="4" fill="#000000" opacity="0.45"/>',
            '<path d="M40 62 Q50 70 60 62" fill="none" stroke="#000000" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round"/>']


def sym_globe():
    return ['<circle cx="50" cy="50" r="27" fill="none" stroke="#FFFFFF" stroke-width="6"/>',
            '<ellipse cx="50" cy="50" rx="11" ry="27" fill="none" stroke="#FFFFFF" stroke-width="5"/>',
            '<path d="M24 50 H76 M29 36 H71 M29 64 H71" stroke="#FFFFFF" stroke-width="4"/>']


def sym_combo():
    return ['<path d="M56 18 L30 56 H48 L42 82 L70 42 H52 Z" fill="#FFFFFF"/>']


def sym_crit():
    return ['<polygon points="%s" fill="#FFFFFF"/>' % star(50, 52, 30, 13, 4),
            '<circle cx="50" cy="52" r="6" fill="#000000" opacity="0.15"/>']


def sym_clock():
    return ['<circle cx="50" cy="52" r="27" fill="#FFFFFF"/>',
            '<path d="M50 34 V52 L62 60" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="6" stroke-linecap="round"/>',
            '<rect x="44" y="16" width="12" height="8" rx="3" fill="#FFFFFF"/>']


def sym_fist():
    return ['<rect x="28" y="38" width="44" height="34" rx="12" fill="#FFFFFF"/>',
            '<path d="M34 38 V30 M46 38 V28 M58 38 V30" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>',
            '<path d="M40 72 V82 H60 V72" fill="#FFFFFF"/>',
            '<path d="M20 30 L14 22 M80 30 L86 22 M50 16 V8" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>']


SYMBOLS = [sym_speed, sym_crowd, sym_tap, sym_heart, sym_gift, sym_boss, sym_globe, sym_combo,
           sym_crit, sym_clock, sym_fist]


def badge(i):
    main, dark = BADGE_COLOURS[i]
    body = ['<circle cx="50" cy="54" r="44" fill="%s"/>' % dark,
            '<circle cx="50" cy="50" r="44" fill="%s"/>' % main,
            '<ellipse cx="38" cy="24" rx="18" ry="8" fill="#FFFFFF" opacity="0.35"/>']
    body += SYMBOLS[i]()
    return svg(100, 100, body)


# ---- reward icons (96 x 96) ----

def coin():
    return svg(96, 96, ['<circle cx="48" cy="52" r="40" fill="%s"/>' % GOLD_LINE,
                        '<circle cx="48" cy="48" r="40" fill="%s"/>' % GOLD,
                        '<circle cx="48" cy="48" r="29" fill="%s"/>' % GOLD_DARK,
                        '<polygon points="%s" fill="%s"/>' % (star(48, 50, 18, 8), GOLD),
                        '<ellipse cx="34" cy="24" rx="12" ry="5" fill="#FFFFFF" opacity="0.5"/>'])


def round_icon(main, dark, symbol):
    body = ['<circle cx="48" cy="52" r="40" fill="%s"/>' % dark,
            '<circle cx="48" cy="48" r="40" fill="%s"/>' % main,
            '<ellipse cx="34" cy="22" rx="13" ry="5" fill="#FFFFFF" opacity="0.4"/>',
            '<g transform="translate(8 6) scale(0.8)">'] + symbol + ['</g>']
    return svg(96, 96, body)


def ad_icon():
    return svg(96, 96, ['<rect x="8" y="18" width="80" height="62" rx="16" fill="%s"/>' % ORANGE_DARK,
                        '<rect x="8" y="14" width="80" height="62" rx="16" fill="%s"/>' % ORANGE,
                        '<path d="M38 30 L64 45 L38 60 Z" fill="#FFFFFF"/>'])


def share_icon():
    return svg(96, 96, ['<circle cx="48" cy="52" r="40" fill="%s"/>' % BLUE_DARK,
                        '<circle cx="48" cy="48" r="40" fill="%s"/>' % BLUE,
                        '<path d="M34 50 L62 34 M34 50 L62 64" stroke="#FFFFFF" stroke-width="6"/>',
                        '<circle cx="32" cy="50" r="9" fill="#FFFFFF"/>',
                        '<circle cx="63" cy="33" r="9" fill="#FFFFFF"/>',
                        '<circle cx="63" cy="65" r="9" fill="#FFFFFF"/>'])


# ---- stage button states (200 x 100, sliced) ----

def stage(main, dark, stripe=None):
    body = ['<rect x="4" y="10" width="192" height="86" rx="26" fill="%s"/>' % dark,
            '<rect x="4" y="4" width="192" height="86" rx="26" fill="%s"/>' % main]
    if stripe:
        body.append('<rect x="4" y="4" width="14" height="86" rx="7" fill="%s"/>' % stripe)
    body.append('<rect x="24" y="12" width="152" height="10" rx="5" fill="#FFFFFF" opacity="0.35"/>')
    return svg(200, 100, body)


def boss_avatar(i):
    colours = [("#9B59B6", "#8E44AD", "#FFD166"), ("#1ABC9C", "#16A085", "#FFFFFF"),
               ("#E74C3C", "#C0392B", "#FFE08A")]
    body_c, dark, horn = colours[i]
    return svg(128, 128, [
        '<circle cx="64" cy="68" r="58" fill="%s"/>' % INK,
        '<circle cx="64" cy="64" r="58" fill="%s"/>' % CREAM,
        '<circle cx="64" cy="64" r="50" fill="#BDE3FF"/>',
        '<path d="M40 50 L46 24 L58 44 Z M88 50 L82 24 L70 44 Z" fill="%s"/>' % horn,
        '<ellipse cx="30" cy="80" rx="10" ry="16" fill="%s"/>' % dark,
        '<ellipse cx="98" cy="80" rx="10" ry="16" fill="%s"/>' % dark,
        '<ellipse cx="64" cy="76" rx="34" ry="32" fill="%s"/>' % body_c,
        '<ellipse cx="64" cy="88" rx="20" ry="14" fill="#FFFFFF" opacity="0.35"/>',
        '<circle cx="52" cy="68" r="9" fill="#FFFFFF"/><circle cx="76" cy="68" r="9" fill="#FFFFFF"/>',
        '<circle cx="53" cy="69" r="4.5" fill="#2D2D3A"/><circle cx="75" cy="69" r="4.5" fill="#2D2D3A"/>',
        '<path d="M52 86 Q64 94 76 86" fill="none" stroke="#2D2D3A" stroke-width="4" stroke-linecap="round"/>',
    ])


def person(colour, dark, hair, kind):
    # kind 0 neutral, 1 man, 2 woman: a friendly round figure with a coloured top.
    body = ['<circle cx="60" cy="64" r="56" fill="%s"/>' % dark,
            '<circle cx="60" cy="60" r="56" fill="%s"/>' % colour,
            '<path d="M28 104 Q60 66 92 104 Z" fill="#FFFFFF" opacity="0.9"/>',
            '<circle cx="60" cy="50" r="22" fill="#FFE0C2"/>']
    if kind == 1:
        body.append('<path d="M38 46 Q40 24 60 24 Q80 24 82 46 Q72 34 60 36 Q48 34 38 46 Z" fill="%s"/>' % hair)
    elif kind == 2:
        body.append('<path d="M36 60 Q32 24 60 24 Q88 24 84 60 Q80 40 60 36 Q40 40 36 60 Z" fill="%s"/>' % hair)
        body.append('<circle cx="82" cy="34" r="7" fill="%s"/>' % PINK)
    else:
        body.append('<path d="M38 44 Q44 26 60 26 Q76 26 82 44 Q70 36 60 38 Q50 36 38 44 Z" fill="%s"/>' % hair)
    body += ['<circle cx="52" cy="52" r="3" fill="#2D2D3A"/>', '<circle cx="68" cy="52" r="3" fill="#2D2D3A"/>',
             '<path d="M53 60 Q60 65 67 60" fill="none" stroke="#2D2D3A" stroke-width="3" stroke-linecap="round"/>']
    return svg(120, 120, body)


def arrow(left):
    d = "M58 22 L34 50 L58 78" if left else "M42 22 L66 50 L42 78"
    return svg(100, 100, ['<circle cx="50" cy="54" r="44" fill="%s"/>' % PURPLE_DARK,
                          '<circle cx="50" cy="50" r="44" fill="%s"/>' % PURPLE,
                          '<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>' % d])


def main():
    for i in range(11):
        write("badge%d.svg" % (i + 1), badge(i))
    write("header.svg", svg(200, 120, [
        '<rect x="4" y="12" width="192" height="104" rx="30" fill="%s" opacity="0.35"/>' % INK,
        '<rect x="4" y="4" width="192" height="104" rx="30" fill="#FFFFFF" stroke="%s" stroke-width="4"/>' % INK,
    ]))
    write("header_glow.svg", svg(200, 120, [
        '<rect x="6" y="6" width="188" height="100" rx="28" fill="%s" opacity="0.22" stroke="%s" stroke-width="6"/>' % (GOLD, GOLD_DARK),
    ]))
    write("list_well.svg", svg(120, 120, [
        '<rect x="2" y="2" width="116" height="116" rx="24" fill="%s" opacity="0.14"/>' % INK,
    ]))
    write("reward_coin.svg", coin())
    write("reward_speed.svg", round_icon(GREEN, GREEN_DARK, sym_speed()))
    write("reward_crit.svg", round_icon(RED, "#C92A2A", sym_crit()))
    write("reward_attack.svg", round_icon(PURPLE, PURPLE_DARK, sym_fist()))
    write("reward_ad.svg", ad_icon())
    write("reward_share.svg", share_icon())
    write("stage_locked.svg", stage("#E9ECEF", GREY_DARK))
    write("stage_ready.svg", stage("#FFE066", GOLD_DARK, GREEN))
    write("stage_ad.svg", stage("#FFD8A8", ORANGE_DARK, ORANGE))
    write("stage_share.svg", stage("#D0EBFF", BLUE_DARK, BLUE))
    write("stage_received.svg", stage("#D3F9D8", GREEN_DARK))
    write("received.svg", svg(80, 80, [
        '<circle cx="40" cy="43" r="34" fill="%s"/>' % GREEN_DARK,
        '<circle cx="40" cy="40" r="34" fill="%s"/>' % GREEN,
        '<path d="M24 41 L36 53 L57 29" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>']))
    write("spark.svg", svg(48, 48, ['<polygon points="%s" fill="%s"/>' % (star(24, 24, 22, 9), GOLD),
                                    '<polygon points="%s" fill="#FFFFFF" opacity="0.6"/>' % star(24, 24, 9, 4)]))
    write("tip_bubble.svg", svg(160, 120, [
        '<rect x="4" y="8" width="152" height="80" rx="22" fill="%s" opacity="0.35"/>' % INK,
        '<rect x="4" y="4" width="152" height="80" rx="22" fill="%s"/>' % INK,
        '<path d="M68 82 L80 104 L92 82 Z" fill="%s"/>' % INK]))
    for i in range(3):
        write("boss%d.svg" % (i + 1), boss_avatar(i))
    write("boss_slot.svg", svg(140, 180, [
        '<rect x="4" y="10" width="132" height="166" rx="28" fill="%s" opacity="0.3"/>' % INK,
        '<rect x="4" y="4" width="132" height="166" rx="28" fill="%s" stroke="%s" stroke-width="4"/>' % (CREAM, INK)]))
    write("slider_track.svg", svg(200, 40, ['<rect x="2" y="8" width="196" height="26" rx="13" fill="%s" opacity="0.25"/>' % INK,
                                            '<rect x="2" y="6" width="196" height="24" rx="12" fill="#E9E4F5"/>']))
    write("slider_fill.svg", svg(200, 40, ['<rect x="2" y="6" width="196" height="24" rx="12" fill="%s"/>' % PURPLE,
                                           '<rect x="12" y="10" width="176" height="6" rx="3" fill="#FFFFFF" opacity="0.4"/>']))
    write("slider_handle.svg", svg(80, 80, ['<circle cx="40" cy="43" r="32" fill="%s"/>' % PURPLE_DARK,
                                            '<circle cx="40" cy="40" r="32" fill="#FFFFFF" stroke="%s" stroke-width="6"/>' % PURPLE,
                                            '<circle cx="40" cy="40" r="10" fill="%s"/>' % PURPLE]))
    write("arrow_left.svg", arrow(True))
    write("arrow_right.svg", arrow(False))
    write("sex0.svg", person(TEAL, TEAL_DARK, "#8D5A3B", 0))
    write("sex1.svg", person(BLUE, BLUE_DARK, "#5C3B28", 1))
    write("sex2.svg", person(PINK, PINK_DARK, "#A0522D", 2))
    write("icon_music.svg", svg(80, 80, ['<circle cx="40" cy="40" r="36" fill="%s"/>' % PINK,
                                         '<path d="M32 56 V22 L58 16 V50" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>',
                                         '<circle cx="27" cy="56" r="8" fill="#FFFFFF"/><circle cx="53" cy="50" r="8" fill="#FFFFFF"/>']))
    write("icon_sound.svg", svg(80, 80, ['<circle cx="40" cy="40" r="36" fill="%s"/>' % ORANGE,
                                         '<path d="M18 32 H28 L42 20 V60 L28 48 H18 Z" fill="#FFFFFF"/>',
                                         '<path d="M50 30 Q58 40 50 50 M56 24 Q68 40 56 56" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>']))
    write("icon_language.svg", svg(80, 80, ['<circle cx="40" cy="40" r="36" fill="%s"/>' % BLUE] + [
        '<g transform="translate(0 0) scale(0.8)">'] + sym_globe() + ['</g>']))
    write("icon_privacy.svg", svg(120, 120, [
        '<path d="M60 10 L102 26 V58 Q102 92 60 110 Q18 92 18 58 V26 Z" fill="%s"/>' % TEAL_DARK,
        '<path d="M60 6 L102 22 V54 Q102 88 60 106 Q18 88 18 54 V22 Z" fill="%s"/>' % TEAL,
        '<path d="M40 56 L54 70 L82 40" fill="none" stroke="#FFFFFF" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>']))
    write("icon_think.svg", svg(120, 120, [
        '<circle cx="60" cy="64" r="52" fill="%s"/>' % GOLD_DARK,
        '<circle cx="60" cy="60" r="52" fill="%s"/>' % GOLD,
        '<circle cx="44" cy="50" r="6" fill="#2D2D3A"/><circle cx="76" cy="50" r="6" fill="#2D2D3A"/>',
        '<path d="M44 78 Q60 70 76 78" fill="none" stroke="#2D2D3A" stroke-width="5" stroke-linecap="round"/>',
        '<path d="M92 22 Q104 10 112 22 Q114 30 104 34 V40" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK,
        '<circle cx="104" cy="48" r="4" fill="%s"/>' % INK]))


if __name__ == "__main__":
    main()
