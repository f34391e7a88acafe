#!/usr/bin/env python3
"""Builds the game's font subsets under assets/fonts/.

Collects every character that the localization tables (assets/i18n/*.csv, assets/ui/*.csv), the
configuration documents (assets/config/*.json) and the interface templates (assets/ui/*.json,
assets/layouts/**/*.json) use, adds printable ASCII and a few punctuation marks, and cuts the
system's Noto faces down to them:

  NotoSans-Bold.subset.ttf     Latin and Cyrillic (English, Russian, Portuguese)
  NotoSansSC-Bold.subset.otf   Simplified Chinese
  NotoSansTC-Bold.subset.otf   Traditional Chinese
  NotoSansJP-Bold.subset.otf   Japanese

Deterministic: the same inputs give the same files. Run it again whenever the texts change:
  /usr/bin/python3 tools/fonts/subset_fonts.py
The build and the tests read only the committed subsets; they never need this tool.
"""
import glob
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "fonts")

LATIN = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
# Face numbers inside the CJK collection.
CJK_FACES = {"SC": 2, "TC": 3, "JP": 0}

EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "…–—‘’“”•·×÷°№«»¡¿€"
CJK_EXTRA = "，。、！？：；（）「」『』【】《》〈〉～・ー…　０１２３４５６７８９"


def used_characters():
    chars = set(EXTRA)
    patterns = [
        "i18n/*.csv",
        "ui/*.csv",
        "config/*.json",
        "ui/*.json",
        "layouts/**/*.json",
    ]
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(ASSETS, pattern), recursive=True)):
            with open(path, encoding="utf-8") as f:
                chars.update(f.read())
    return {c for c in chars if ord(c) >= 0x20}


def subset(source, target, chars, font_number=None):
    text_file = target + ".chars.txt"
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    args = [
        sys.executable, "-m", "fontTools.subset", source,
        "--text-file=" + text_file,
        "--output-file=" + target,
        "--layout-features=kern" if font_number is None else "--layout-features=",
        "--no-hinting",
        "--name-IDs=0,1,2,3,4,5,6",
    ]
    if font_number is not None:
        args.append("--font-number=%d" % font_number)
    try:
        subprocess.run(args, check=True)
    finally:
        os.remove(text_file)
    print("%s: %d bytes" % (os.path.relpath(target, ROOT), os.path.getsize(target)))


def main():
    os.makedirs(OUT, exist_ok=True)
    chars = used_characters()
    latin = {c for c in chars if ord(c) < 0x2000 or c in "…–—‘’“”•€№"}
    # CJK faces carry only the CJK characters; Latin, digits and Cyrillic inside CJK texts are
    # drawn with the Latin face (the text layer picks the face per character).
    cjk = {c for c in chars if ord(c) >= 0x2E80} | set(CJK_EXTRA)
    subset(LATIN, os.path.join(OUT, "NotoSans-Bold.subset.ttf"), latin)
    for name, number in CJK_FACES.items():
        subset(CJK, os.path.join(OUT, "NotoSans%s-Bold.subset.otf" % name), cjk, number)


if __name__ == "__main__":
    main()
