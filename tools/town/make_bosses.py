#!/usr/bin/env python3
"""Writes the three boss kinds' pictures, one per animation state (idle, attack, dead), into
assets/anim/boss/ (boss<kind>_<state>.svg; the animation sets boss<kind>.json name them). Three
silhouettes a player tells apart at a glance, all silly rather than scary:

  1  the Grumble: a round purple fellow with yellow horns and floppy ears;
  2  the Wobble: a tall teal jelly with one big eye, an antenna and a dripping hem;
  3  the Snapper: a wide orange crab with red back spikes and two pincers.

Every picture is 200 x 200 with the feet on y = 185 and the shadow at y = 190, so the boss
template's collider and hit-point bar fit all three. Deterministic; the output is committed.

  python3 tools/town/make_bosses.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.svg import svg as svg_document  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "anim", "boss")

INK = "#2b2b3a"
WHITE = "#ffffff"
MOUTH = "#7b1f3a"
TONGUE = "#ff7aa2"
STAR = "#ffd166"


def svg(body):
    """Every boss frame is 200 x 200."""
    return svg_document(200, 200, "".join(body))


def shadow(rx=70):
    return f'<ellipse cx="100" cy="190" rx="{rx}" ry="9" fill="#000000" fill-opacity="0.18"/>'


def star(cx, cy, r, fill=STAR):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(i * 36 - 90)
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"/>'


def eye(cx, cy, rx, ry, pupil, look=(4, 4)):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{WHITE}"/>'
            f'<circle cx="{cx + look[0]}" cy="{cy + look[1]}" r="{pupil}" fill="{INK}"/>'
            f'<circle cx="{cx + look[0] + pupil * 0.4:.1f}" cy="{cy + look[1] - pupil * 0.45:.1f}" '
            f'r="{max(2, pupil * 0.35):.1f}" fill="{WHITE}"/>')


def brow(x1, y1, x2, y2, width=7):
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{INK}" stroke-width="{width}" '
            f'stroke-linecap="round"/>')


def cross_eye(cx, cy, r=9):
    return (f'<path d="M{cx - r} {cy - r} L{cx + r} {cy + r} M{cx + r} {cy - r} L{cx - r} {cy + r}" '
            f'stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')


def smile(x1, x2, y, depth):
    return (f'<path d="M{x1} {y} Q{(x1 + x2) / 2} {y + depth} {x2} {y}" stroke="{INK}" '
            f'stroke-width="7" fill="none" stroke-linecap="round"/>')


def open_mouth(cx, cy, rx, ry):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{MOUTH}"/>'
            f'<ellipse cx="{cx}" cy="{cy + ry * 0.45:.1f}" rx="{rx * 0.6:.1f}" ry="{ry * 0.45:.1f}" '
            f'fill="{TONGUE}"/>')


def dizzy_tongue(cx, cy):
    # A wobbly frown with the tongue poking out: knocked out, not hurt.
    return (f'<path d="M{cx - 22} {cy + 6} Q{cx} {cy - 10} {cx + 22} {cy + 6}" stroke="{INK}" '
            f'stroke-width="7" fill="none" stroke-linecap="round"/>'
            f'<path d="M{cx + 4} {cy - 1} q6 16 14 4 z" fill="{TONGUE}" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/>')


# ---- 1: the Grumble ----

G_BODY, G_LIGHT, G_DARK, G_SIDE, G_HORN = "#9b59b6", "#c39bd3", "#6c3483", "#8e44ad", "#ffd166"


def grumble(state):
    b = [shadow()]
    if state == "attack":
        # Ears flung up and out.
        b.append(f'<ellipse cx="26" cy="78" rx="18" ry="30" fill="{G_SIDE}" transform="rotate(-35 26 78)"/>')
        b.append(f'<ellipse cx="174" cy="78" rx="18" ry="30" fill="{G_SIDE}" transform="rotate(35 174 78)"/>')
    else:
        b.append(f'<ellipse cx="30" cy="130" rx="18" ry="28" fill="{G_SIDE}"/>')
        b.append(f'<ellipse cx="170" cy="130" rx="18" ry="28" fill="{G_SIDE}"/>')
    b.append(f'<path d="M52 40 L64 8 L80 34 Z" fill="{G_HORN}"/><path d="M148 40 L136 8 L120 34 Z" fill="{G_HORN}"/>')
    b.append(f'<ellipse cx="100" cy="110" rx="76" ry="78" fill="{G_BODY}"/>')
    b.append(f'<ellipse cx="72" cy="62" rx="16" ry="10" fill="{WHITE}" fill-opacity="0.22"/>')
    b.append(f'<ellipse cx="100" cy="150" rx="46" ry="30" fill="{G_LIGHT}"/>')
    b.append(f'<ellipse cx="66" cy="182" rx="20" ry="11" fill="{G_DARK}"/><ellipse cx="134" cy="182" rx="20" ry="11" fill="{G_DARK}"/>')
    if state == "idle":
        b.append(eye(78, 92, 16, 20, 8) + eye(122, 92, 16, 20, 8, (-4, 4)))
        b.append(smile(70, 130, 130, 20))
        b.append(f'<path d="M86 136 l5 9 l5 -7 z M108 136 l5 7 l5 -9 z" fill="{WHITE}"/>')
    elif state == "attack":
        b.append(eye(78, 96, 15, 15, 7) + eye(122, 96, 15, 15, 7, (-4, 4)))
        b.append(brow(60, 72, 92, 84) + brow(140, 72, 108, 84))
        b.append(open_mouth(100, 138, 24, 18))
    else:
        b.append(cross_eye(78, 94) + cross_eye(122, 94))
        b.append(dizzy_tongue(100, 136))
        b.append(star(56, 40, 14) + star(146, 36, 11) + star(100, 20, 9, WHITE))
    return svg(b)


# ---- 2: the Wobble ----

W_BODY, W_LIGHT, W_DARK, W_BALL = "#1abc9c", "#a3e4d7", "#117a65", "#ffd166"


def wobble_body(top, hem, squash=1.0):
    # A dome from the hem up to `top`, its hem a row of drips.
    left, right = 100 - 72 * squash, 100 + 72 * squash
    mid = (top + hem) / 2
    d = (f"M{left:.0f} {hem} C{left:.0f} {mid:.0f} {100 - 40 * squash:.0f} {top} 100 {top} "
         f"C{100 + 40 * squash:.0f} {top} {right:.0f} {mid:.0f} {right:.0f} {hem} ")
    # Drips along the hem, right to left.
    n = 5
    step = (right - left) / n
    for i in range(n):
        x0 = right - i * step
        x1 = x0 - step
        d += f"Q{(x0 + x1) / 2:.0f} {hem + (14 if i % 2 == 0 else 8)} {x1:.0f} {hem} "
    return f'<path d="{d}Z" fill="{W_BODY}"/>'


def wobble(state):
    b = [shadow(66)]
    if state == "dead":
        # Melted into a puddle-ish heap, antenna drooping.
        b.append(f'<path d="M100 92 Q120 70 140 80" stroke="{W_DARK}" stroke-width="6" fill="none" stroke-linecap="round"/>')
        b.append(f'<circle cx="142" cy="82" r="9" fill="{W_BALL}"/>')
        b.append(wobble_body(84, 180, 1.12))
        b.append(f'<ellipse cx="100" cy="150" rx="52" ry="20" fill="{W_LIGHT}"/>')
        # Its one eye spins.
        b.append(f'<circle cx="100" cy="118" r="22" fill="{WHITE}"/>')
        b.append(f'<path d="M84 118 a16 16 0 1 1 32 0 a11 11 0 1 1 -22 0 a6 6 0 1 1 12 0" stroke="{INK}" '
                 f'stroke-width="5" fill="none" stroke-linecap="round"/>')
        b.append(dizzy_tongue(100, 150))
        b.append(star(60, 70, 13) + star(150, 52, 10) + star(96, 56, 8, WHITE))
        return svg(b)
    if state == "attack":
        # Two jelly arms shoot out.
        b.append(f'<ellipse cx="24" cy="112" rx="26" ry="13" fill="{W_BODY}" transform="rotate(-20 24 112)"/>')
        b.append(f'<ellipse cx="176" cy="112" rx="26" ry="13" fill="{W_BODY}" transform="rotate(20 176 112)"/>')
    b.append(f'<path d="M100 34 L100 12" stroke="{W_DARK}" stroke-width="6" stroke-linecap="round"/>')
    b.append(f'<circle cx="100" cy="10" r="9" fill="{W_BALL}"/><circle cx="97" cy="7" r="3" fill="{WHITE}"/>')
    b.append(wobble_body(30, 176))
    b.append(f'<ellipse cx="60" cy="74" rx="10" ry="22" fill="{WHITE}" fill-opacity="0.3" transform="rotate(20 60 74)"/>')
    b.append(f'<ellipse cx="100" cy="150" rx="44" ry="22" fill="{W_LIGHT}"/>')
    if state == "idle":
        b.append(eye(100, 92, 30, 30, 14, (3, 5)))
        b.append(smile(80, 120, 142, 16))
    else:
        b.append(eye(100, 98, 28, 22, 11, (0, 4)))
        b.append(f'<path d="M68 72 Q100 90 132 72 L132 60 L68 60 Z" fill="{W_BODY}"/>')
        b.append(brow(70, 74, 100, 84, 8) + brow(130, 74, 100, 84, 8))
        b.append(open_mouth(100, 146, 22, 16))
    # A few bubbles inside the jelly.
    b.append(f'<circle cx="136" cy="128" r="6" fill="{WHITE}" fill-opacity="0.35"/>'
             f'<circle cx="146" cy="110" r="3.5" fill="{WHITE}" fill-opacity="0.35"/>')
    return svg(b)


# ---- 3: the Snapper ----

S_BODY, S_LIGHT, S_DARK, S_SPIKE, S_CLAW = "#f39c12", "#fad7a0", "#b9770e", "#e74c3c", "#e67e22"


def spikes(droop=0.0):
    out = []
    for i, a in enumerate([-150, -120, -90, -60, -30]):
        r = math.radians(a)
        cx, cy = 100 + 70 * math.cos(r), 126 + 54 * math.sin(r)
        tip = 26 - droop * 10
        ang = r + (droop * 0.5 if a < -90 else -droop * 0.5 if a > -90 else 0)
        tx, ty = cx + tip * math.cos(ang), cy + tip * math.sin(ang)
        nx, ny = -math.sin(r) * 12, math.cos(r) * 12
        out.append(f'<path d="M{cx - nx:.1f} {cy - ny:.1f} L{tx:.1f} {ty:.1f} L{cx + nx:.1f} {cy + ny:.1f} Z" '
                   f'fill="{S_SPIKE}" stroke="{S_SPIKE}" stroke-width="4" stroke-linejoin="round"/>')
    return "".join(out)


def claw(cx, cy, angle, open_deg, shoulder):
    # A crab's pincer on an arm from `shoulder`: a round claw centred on (cx, cy) with its jaws
    # opening by `open_deg` each way along `angle` (degrees, y down).
    r = 19
    a = math.radians(open_deg)
    g = (f'<path d="M{shoulder[0]} {shoulder[1]} L{cx} {cy}" stroke="{S_DARK}" stroke-width="11" '
         f'stroke-linecap="round"/>')
    g += f'<g transform="translate({cx} {cy}) rotate({angle})">'
    g += (f'<path d="M2 0 L{r * math.cos(a):.1f} {r * math.sin(a):.1f} '
          f'A{r} {r} 0 1 1 {r * math.cos(a):.1f} {-r * math.sin(a):.1f} Z" fill="{S_CLAW}" '
          f'stroke="{S_DARK}" stroke-width="3" stroke-linejoin="round"/>')
    g += f'<circle cx="-7" cy="-7" r="4" fill="{WHITE}" fill-opacity="0.4"/>'
    return g + "</g>"


def snapper(state):
    b = [shadow(78)]
    if state == "attack":
        # Both pincers up and wide open.
        b.append(claw(28, 50, -100, 38, (46, 106)) + claw(172, 50, -80, 38, (154, 106)))
    elif state == "dead":
        b.append(claw(22, 166, 160, 8, (40, 150)) + claw(178, 166, 20, 8, (160, 150)))
    b.append(spikes(1.0 if state == "dead" else 0.0))
    b.append(f'<ellipse cx="100" cy="130" rx="84" ry="58" fill="{S_BODY}"/>')
    if state == "idle":
        # Resting, the pincers sit in front at its sides.
        b.append(claw(24, 118, -150, 26, (40, 130)) + claw(176, 118, -30, 26, (160, 130)))
    b.append(f'<ellipse cx="62" cy="98" rx="18" ry="9" fill="{WHITE}" fill-opacity="0.25" transform="rotate(-20 62 98)"/>')
    b.append(f'<ellipse cx="100" cy="158" rx="54" ry="22" fill="{S_LIGHT}"/>')
    for x in (56, 100, 144):
        b.append(f'<ellipse cx="{x}" cy="184" rx="15" ry="8" fill="{S_DARK}"/>')
    if state == "idle":
        b.append(eye(74, 116, 13, 15, 7, (3, 3)) + eye(126, 116, 13, 15, 7, (-3, 3)))
        b.append(brow(60, 96, 84, 100, 6) + brow(140, 96, 116, 100, 6))
        b.append(smile(78, 122, 146, 14))
        b.append(f'<path d="M86 150 l5 9 l5 -8 z M104 150 l5 8 l5 -9 z" fill="{WHITE}"/>')
    elif state == "attack":
        b.append(eye(74, 118, 12, 12, 6) + eye(126, 118, 12, 12, 6, (-3, 3)))
        b.append(brow(58, 98, 88, 110) + brow(142, 98, 112, 110))
        b.append(open_mouth(100, 152, 26, 15))
        b.append(f'<path d="M84 140 l6 10 l6 -10 z M104 140 l6 10 l6 -10 z" fill="{WHITE}"/>')
    else:
        b.append(cross_eye(74, 116, 8) + cross_eye(126, 116, 8))
        b.append(dizzy_tongue(100, 150))
        b.append(star(40, 64, 13) + star(160, 60, 11) + star(100, 46, 8, WHITE))
    return svg(b)


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind, draw in ((1, grumble), (2, wobble), (3, snapper)):
        for state in ("idle", "attack", "dead"):
            with open(os.path.join(OUT, f"boss{kind}_{state}.svg"), "w", encoding="utf-8") as f:
                f.write(draw(state))


if __name__ == "__main__":
    main()
