#!/usr/bin/env python3
"""Writes assets/ui/SampleDialog.json, the toolkit's sample dialog template: a title, a wrapped
body text with an inline sprite, a slider, a filled bar, a scroll list of 30 items and two
buttons. The list is repetitive, hence a generator; its output is committed.

  /usr/bin/python3 tools/ui/make_sample_dialog.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = "ui/art/"


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {
        "type": "RectTransform",
        "anchorMin": list(anchor),
        "anchorMax": list(anchor_max or anchor),
        "pivot": list(pivot),
        "sizeDelta": list(size),
        "anchoredPosition": list(pos),
    }


def text(term, size, align="MiddleCenter", color="#4A2C12", best_fit=True, min_size=20):
    return [
        {"type": "Text", "fontSize": size, "alignment": align, "color": color,
         "bestFit": best_fit, "minSize": min_size, "raycastTarget": False},
        {"type": "LocalizedText", "term": term},
    ]


def label(name, term, size, box, pos=(0, 0), color="#FFFFFF", align="MiddleCenter"):
    return {"name": name, "components": [rect(box, pos)] + text(term, size, align, color)}


def button_label(term):
    # The face is the upper part of the art (a darker lip below): centre the label on it.
    return label("Label", term, 40, (220, 80), (0, 5))


def button(name, art, term, pos):
    return {
        "name": name,
        "components": [
            rect((260, 100), pos),
            {"type": "Image", "imageType": "Sliced", "border": [36, 36, 36, 36],
             "sprite": ART + art},
            {"type": "Button", "pressedScale": 0.94},
        ],
        "children": [button_label(term)],
    }


def item(i):
    return {
        "name": "Item%d" % (i + 1),
        "components": [
            rect((540, 92), (0, -4 - 100 * i), anchor=(0.5, 1), pivot=(0.5, 1)),
            {"type": "Image", "imageType": "Sliced", "border": [24, 24, 24, 24],
             "sprite": ART + "item.svg"},
            {"type": "Button"},
        ],
        "children": [
            {"name": "Icon", "components": [
                rect((64, 64), (50, 0), anchor=(0, 0.5)),
                {"type": "Image", "sprite": ART + ("icon_coin.svg" if i % 2 else "icon_son.svg"),
                 "raycastTarget": False}]},
            {"name": "Label", "components": [rect((300, 80), (100, 0), anchor=(0, 0.5),
                                                  pivot=(0, 0.5))]
             + text("sampleItem", 32, "MiddleLeft", "#24507A")},
            {"name": "Number", "components": [
                rect((110, 80), (-24, 0), anchor=(1, 0.5), pivot=(1, 0.5)),
                {"type": "Text", "text": str(i + 1), "fontSize": 36, "alignment": "MiddleRight",
                 "color": "#24507A", "raycastTarget": False}]},
        ],
    }


def dialog():
    return {
        "name": "SampleDialog",
        "components": [rect((0, 0), anchor=(0, 0), anchor_max=(1, 1))],
        "children": [
            {"name": "Backdrop", "components": [
                rect((0, 0), anchor=(0, 0), anchor_max=(1, 1)),
                {"type": "Image", "color": "#1B2A4A99"}]},
            {"name": "Panel", "components": [
                rect((660, 1140)),
                {"type": "Image", "imageType": "Sliced", "border": [40, 40, 40, 40],
                 "sprite": ART + "panel.svg"}],
             "children": [
                {"name": "Ribbon", "components": [
                    rect((560, 112), (0, 510)),
                    {"type": "Image", "imageType": "Sliced", "border": [40, 40, 40, 40],
                     "sprite": ART + "ribbon.svg"}],
                 "children": [label("Title", "sampleTitle", 52, (500, 92), (0, 4))]},
                {"name": "Body", "components": [rect((580, 200), (0, 335))]
                 + text("sampleBody", 32, "MiddleCenter", "#4A2C12", True, 28)},
                label("VolumeLabel", "sampleVolume", 32, (170, 88), (-205, 185), "#4A2C12",
                      "MiddleLeft"),
                {"name": "Slider", "components": [
                    rect((380, 88), (90, 185)),
                    {"type": "Slider", "fillRect": "@./Fill Area/Fill", "handleRect":
                     "@./Handle Area/Handle", "targetGraphic": "@./Handle Area/Handle",
                     "value": 0.5}],
                 "children": [
                    {"name": "Track", "components": [
                        rect((0, 32), anchor=(0, 0.5), anchor_max=(1, 0.5)),
                        {"type": "Image", "imageType": "Sliced", "border": [20, 20, 20, 20],
                         "sprite": ART + "track.svg", "raycastTarget": True}]},
                    {"name": "Fill Area", "components": [
                        rect((-16, 32), anchor=(0, 0.5), anchor_max=(1, 0.5))],
                     "children": [{"name": "Fill", "components": [
                         rect((16, 0), anchor=(0, 0), anchor_max=(0.5, 1)),
                         {"type": "Image", "imageType": "Sliced", "border": [20, 20, 20, 20],
                          "sprite": ART + "fill.svg", "raycastTarget": False}]}]},
                    {"name": "Handle Area", "components": [
                        rect((-64, 0), anchor=(0, 0), anchor_max=(1, 1))],
                     "children": [{"name": "Handle", "components": [
                         rect((72, 72), anchor=(0.5, 0.5)),
                         {"type": "Image", "sprite": ART + "handle.svg"}]}]},
                 ]},
                {"name": "Bar", "components": [
                    rect((580, 56), (0, 95)),
                    {"type": "Image", "imageType": "Sliced", "border": [20, 20, 20, 20],
                     "sprite": ART + "track.svg", "raycastTarget": False}],
                 "children": [
                    {"name": "Fill", "components": [
                        rect((-12, -12), anchor=(0, 0), anchor_max=(1, 1)),
                        {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
                         "fillAmount": 0.65, "sprite": ART + "bar_fill.svg",
                         "raycastTarget": False}]},
                    label("Label", "sampleProgress", 30, (560, 50), (0, 2), "#4A2C12")]},
                {"name": "List", "components": [
                    rect((580, 460), (0, -185)),
                    {"type": "Image", "color": "#FFE9C2"},
                    {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "@./Content", "horizontal": False,
                     "vertical": True}],
                 "children": [{"name": "Content", "components": [
                     rect((0, 3000), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))],
                     "children": [item(i) for i in range(30)]}]},
                button("CancelButton", "button_red.svg", "sampleCancel", (-150, -490)),
                button("OkButton", "button_green.svg", "sampleOk", (150, -490)),
             ]},
        ],
    }


def main():
    path = os.path.join(ROOT, "assets", "ui", "SampleDialog.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(dialog(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
