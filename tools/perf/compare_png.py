#!/usr/bin/python3
"""Compares screenshots pixel by pixel: for each pair, how many pixels differ and by how much.

    /usr/bin/python3 tools/perf/compare_png.py BEFORE.png AFTER.png [BEFORE2.png AFTER2.png ...]
    /usr/bin/python3 tools/perf/compare_png.py --dirs BEFORE_DIR AFTER_DIR   (same file names)

Exit status 0 when every pair is pixel-identical, 1 otherwise (the differences are printed, with
the bounding box of the pixels that differ). Needs python3-pil (Debian's /usr/bin/python3).
"""
import os
import sys

from PIL import Image, ImageChops


def compare(a_path, b_path):
    a = Image.open(a_path).convert("RGB")
    b = Image.open(b_path).convert("RGB")
    if a.size != b.size:
        return f"sizes differ: {a.size} vs {b.size}", False
    diff = ImageChops.difference(a, b)
    box = diff.getbbox()
    if box is None:
        return "identical", True
    px = diff.load()
    count = 0
    worst = 0
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            d = max(px[x, y])
            if d:
                count += 1
                worst = max(worst, d)
    return f"{count} pixels differ (at most {worst}/255) within {box}", False


def main(argv):
    pairs = []
    if argv[:1] == ["--dirs"]:
        before, after = argv[1], argv[2]
        for name in sorted(os.listdir(before)):
            if name.endswith(".png"):
                other = os.path.join(after, name)
                if os.path.exists(other):
                    pairs.append((os.path.join(before, name), other))
                else:
                    print(f"{name}: missing in {after}")
    else:
        pairs = list(zip(argv[0::2], argv[1::2]))
    same = True
    for a, b in pairs:
        text, ok = compare(a, b)
        same = same and ok
        print(f"{os.path.basename(a)}: {text}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
