"""SVG and file writing helpers shared by the art generators.

The generators put tools/ on sys.path (relative to their own folder) and import this as
common.svg. Every helper writes exactly what the generators' own copies used to write, so the
committed art stays byte for byte the same.
"""
import json
import math
import os


def svg(w, h, body, sep="\n"):
    """An SVG document of w x h pixels with the same viewBox around body.

    body is either markup text, used as it is, or a list of lines, each indented by two spaces
    and ended by a newline. sep goes between the opening tag and the body and between the body
    and the closing tag ("" keeps the whole document on one line).
    """
    if not isinstance(body, str):
        body = "\n".join("  " + line for line in body)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{sep}{body}{sep}</svg>\n')


def star(cx, cy, r_out, r_in, points=5, rotation=0.0):
    """The points attribute of a star polygon; with rotation 0 the first tip points up."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / points - 90.0)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def write_text(path, text, newline="\n"):
    """Writes text as UTF-8, creating the folder. newline=None keeps the platform's line ends."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline=newline) as f:
        f.write(text)


def json_text(doc):
    """The committed JSON form: one-space indent, non-ASCII kept, a final newline."""
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
