#!/usr/bin/env python3
"""Writes the role screens' window templates under assets/layouts/windows/ (FigurePanel with its
role card, HIntDialog, UnlockSexModelDialog, UnlockDoubleModelDialog,
UnlockDoubleModelTipDialog) and their small pieces of art under assets/ui/roles/. The card is
deep and repetitive, hence a generator; its output is committed.

  python3 tools/figures/make_role_windows.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import layout  # noqa: E402
from common.layout import rect  # noqa: E402
from common.svg import json_text, svg as svg_document, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINDOWS = os.path.join(ROOT, "assets", "layouts", "windows")
ART_DIR = os.path.join(ROOT, "assets", "ui", "roles")
GAME = "ui/game/"
ART = "ui/roles/"
INK = "#5B3F8C"


def stretch(inset=0):
    """Fills the parent, inset pixels in from every edge."""
    return layout.stretch((-2 * inset, -2 * inset))


def text_comp(size, align="MiddleCenter", color=INK, wrap=False, best_fit=True, min_size=22):
    return {"type": "Text", "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "wrap": wrap, "bestFit": best_fit, "minSize": min_size}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(name, term, size, box, pos=(0, 0), color=INK, align="MiddleCenter", wrap=False,
          anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    comps = [rect(box, pos, anchor, pivot), text_comp(size, align, color, wrap)]
    if term:
        comps.append({"type": "LocalizedText", "term": term})
    return node(name, comps)


def image(name, sprite, box, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), color=None,
          raycast=False, children=None, active=True, sliced=False):
    comp = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        comp["color"] = color
    if sliced:
        comp["imageType"] = "Sliced"
        comp["border"] = [48, 48, 48, 48]
    return node(name, [rect(box, pos, anchor, pivot), comp], children, active)


def button(name, sprite, box, pos, children=None, anchor=(0.5, 0.5), active=True, extra=None):
    comps = [rect(box, pos, anchor), {"type": "Image", "sprite": sprite},
             {"type": "Button", "pressedScale": 0.92}]
    comps += extra or []
    return node(name, comps, children, active)


def write(path, obj):
    write_text(path, json_text(obj))


def svg(w, h, body):
    """These documents are written on one line."""
    return svg_document(w, h, body, sep="")


# ---- art ---------------------------------------------------------------------------------------

def art():
    write_text(os.path.join(ART_DIR, "card_frame.svg"), svg(200, 200,
        '<rect x="4" y="4" width="192" height="192" rx="44" fill="#ffffff"/>'
        '<rect x="14" y="14" width="172" height="172" rx="36" fill="#fff4fa"/>'))
    write_text(os.path.join(ART_DIR, "name_ribbon.svg"), svg(300, 90,
        '<path d="M20 10 H280 Q296 10 290 26 L276 45 L290 64 Q296 80 280 80 H20 Q6 80 6 66 V24 Q6 10 20 10 Z" fill="#ff7aa2"/>'
        '<path d="M20 18 H272 L262 45 L272 72 H20 Q14 72 14 66 V24 Q14 18 20 18 Z" fill="#ff8fb1"/>'))
    write_text(os.path.join(ART_DIR, "info_pill.svg"), svg(200, 200,
        '<rect x="4" y="4" width="192" height="192" rx="48" fill="#ffffff" fill-opacity="0.92"/>'))
    write_text(os.path.join(ART_DIR, "mark_pill.svg"), svg(460, 76,
        '<rect x="2" y="2" width="456" height="72" rx="36" fill="#ffffff" fill-opacity="0.85"/>'))
    write_text(os.path.join(ART_DIR, "label_pill.svg"), svg(160, 44,
        '<rect x="1" y="1" width="158" height="42" rx="21" fill="#ffffff" fill-opacity="0.85"/>'))
    write_text(os.path.join(ART_DIR, "bar_track.svg"), svg(40, 200,
        '<rect x="2" y="2" width="36" height="196" rx="18" fill="#f1e4ff"/>'))
    write_text(os.path.join(ART_DIR, "bar_fill.svg"), svg(40, 200,
        '<rect x="2" y="2" width="36" height="196" rx="18" fill="#ff6f91"/>'
        '<rect x="9" y="10" width="8" height="150" rx="4" fill="#ffffff" fill-opacity="0.45"/>'))
    heart = ('<path d="M50 88 C14 62 4 40 14 24 C24 8 42 10 50 26 C58 10 76 8 86 24 C96 40 86 62 50 88 Z" '
             'fill="%s"/>')
    write_text(os.path.join(ART_DIR, "heart.svg"), svg(100, 100, heart % "#ff5d8f" +
               '<ellipse cx="32" cy="32" rx="8" ry="6" fill="#ffffff" fill-opacity="0.7"/>'))
    write_text(os.path.join(ART_DIR, "heart_grey.svg"), svg(100, 100, heart % "#c9bcd9"))
    write_text(os.path.join(ART_DIR, "bubble.svg"), svg(300, 140,
        '<rect x="4" y="4" width="292" height="104" rx="44" fill="#ffffff"/>'
        '<path d="M60 100 L44 136 L100 104 Z" fill="#ffffff"/>'))
    write_text(os.path.join(ART_DIR, "cost_tip.svg"), svg(440, 90,
        '<rect x="4" y="4" width="432" height="82" rx="41" fill="#5b3f8c" fill-opacity="0.9"/>'))
    write_text(os.path.join(ART_DIR, "btn_outfit.svg"), svg(120, 120,
        '<circle cx="60" cy="60" r="56" fill="#ffd166"/><circle cx="60" cy="60" r="46" fill="#ffe08a"/>'
        '<path d="M40 36 L52 30 Q60 40 68 30 L80 36 L88 52 L78 56 L78 88 L42 88 L42 56 L32 52 Z" fill="#ff7aa2"/>'
        '<path d="M86 22 l3 8 8 0 -6 5 2 8 -7 -5 -7 5 2 -8 -6 -5 8 0 z" fill="#ffffff"/>'))
    write_text(os.path.join(ART_DIR, "btn_friend.svg"), svg(120, 120,
        '<circle cx="60" cy="60" r="56" fill="#7cc6fe"/><circle cx="60" cy="60" r="46" fill="#a8dcff"/>'
        '<circle cx="46" cy="48" r="13" fill="#ffe0cc"/><circle cx="76" cy="50" r="12" fill="#f0c090"/>'
        '<path d="M26 90 Q28 66 46 66 Q64 66 66 90 Z" fill="#ff8fb1"/>'
        '<path d="M58 90 Q60 70 76 70 Q92 70 94 90 Z" fill="#7ed491"/>'))
    write_text(os.path.join(ART_DIR, "arrow_up.svg"), svg(100, 100,
        '<circle cx="50" cy="50" r="46" fill="#ffffff"/><circle cx="50" cy="50" r="40" fill="#b892ff"/>'
        '<path d="M50 26 L74 54 L58 54 L58 74 L42 74 L42 54 L26 54 Z" fill="#ffffff"/>'))
    write_text(os.path.join(ART_DIR, "arrow_down.svg"), svg(100, 100,
        '<circle cx="50" cy="50" r="46" fill="#ffffff"/><circle cx="50" cy="50" r="40" fill="#ff7aa2"/>'
        '<path d="M50 74 L74 46 L58 46 L58 26 L42 26 L42 46 L26 46 Z" fill="#ffffff"/>'))
    write_text(os.path.join(ART_DIR, "video.svg"), svg(80, 60,
        '<rect x="4" y="8" width="52" height="44" rx="10" fill="#ffffff"/>'
        '<path d="M58 22 L76 12 L76 48 L58 38 Z" fill="#ffffff"/>'
        '<path d="M24 20 L40 30 L24 40 Z" fill="#3fb26b"/>'))
    write_text(os.path.join(ART_DIR, "lock.svg"), svg(100, 110,
        '<path d="M28 50 V34 Q28 10 50 10 Q72 10 72 34 V50" stroke="#ffffff" stroke-width="12" fill="none"/>'
        '<rect x="14" y="46" width="72" height="58" rx="16" fill="#ffffff"/>'
        '<circle cx="50" cy="70" r="8" fill="#b892ff"/><rect x="46" y="72" width="8" height="18" rx="4" fill="#b892ff"/>'))
    write_text(os.path.join(ART_DIR, "frame_fade.svg"), svg(100, 40,
        '<rect width="100" height="40" fill="#ffffff" fill-opacity="0.35"/>'
        '<rect width="100" height="12" fill="#ffffff" fill-opacity="0.5"/>'))
    star = '<path d="M50 6 L61 38 L95 38 L68 58 L78 92 L50 72 L22 92 L32 58 L5 38 L39 38 Z" fill="%s"/>'
    write_text(os.path.join(ART_DIR, "burst_hearts.svg"), svg(200, 200,
        ''.join('<g transform="translate(%d %d) scale(%s)">%s</g>' % (x, y, s, heart % c)
                for x, y, s, c in ((60, 10, 0.8, "#ff5d8f"), (10, 80, 0.6, "#ff8fb1"),
                                   (120, 90, 0.7, "#ff7aa2"), (70, 130, 0.5, "#ffb3c6")))))
    write_text(os.path.join(ART_DIR, "burst_stars.svg"), svg(200, 200,
        ''.join('<g transform="translate(%d %d) scale(%s)">%s</g>' % (x, y, s, star % c)
                for x, y, s, c in ((60, 6, 0.8, "#ffd166"), (6, 90, 0.55, "#ffe08a"),
                                   (124, 96, 0.65, "#ffd166"), (72, 138, 0.45, "#fff3b0")))))


# ---- the role card -----------------------------------------------------------------------------

def role_card():
    # The right column (counts and bar) and the left one (the two offers) leave the band above
    # the figure's head free for the like bubble, and the middle free for a friend who joins.
    # A late friend's production has a dozen digits: its text may shrink further than others.
    speed = node("Speed", [rect((152, 44), (0, -96), (0.5, 1)),
                           text_comp(28, color=INK, min_size=14)])
    info = image("Info", ART + "info_pill.svg", (160, 470), (-20, -280), (1, 1), (1, 1), children=[
        label("Count", None, 44, (150, 60), (0, -44), "#ff5d8f", anchor=(0.5, 1)),
        speed,
        image("BarTrack", ART + "bar_track.svg", (40, 300), (0, -130), (0.5, 1), (0.5, 1), children=[
            image("BarFill", ART + "bar_fill.svg", (40, 0), (0, 0), (0.5, 0), (0.5, 0)),
        ]),
        label("Percent", None, 30, (150, 44), (0, 16), INK, anchor=(0.5, 0), pivot=(0.5, 0)),
    ])
    # The offers' names sit on pills: the backgrounds run from a pale sky to a night.
    def offer_label(term):
        return image("LabelPill", ART + "label_pill.svg", (160, 44), (0, -80), children=[
            label("Label", term, 28, (150, 40), (0, 0), INK)])
    sex_btn = button("SexBtn", ART + "btn_outfit.svg", (120, 120), (104, -400), anchor=(0, 1),
                     children=[offer_label("RoleOutfitBtn")])
    double_btn = button("DoubleBtn", ART + "btn_friend.svg", (120, 120), (104, -580), anchor=(0, 1),
                        children=[offer_label("RoleFriendBtn")])
    # Wide enough for the dearest cheer a player can pay (19 digits).
    cost_tip = image("CostTip", ART + "cost_tip.svg", (440, 90), (0, 640), (0.5, 0), active=False,
                     children=[node("Cost", [rect((410, 70)),
                                             text_comp(34, color="#ffffff", min_size=20)])])
    costs = node("Costs", [rect((300, 60), (0, 650), (0.5, 0))], [
        label("Cost%d" % i, None, 40, (300, 60), (0, 0), "#ff5d8f") for i in range(3)])
    bubble = image("LikeTip", ART + "bubble.svg", (300, 140), (170, 800), (0.5, 0), children=[
        label("Text", None, 28, (270, 96), (0, 14), INK, wrap=True)])
    # Whether the next cheer can be paid, on a pill that keeps it readable on any background;
    # part of the info block, so a locked role shows none.
    marks = image("Marks", ART + "mark_pill.svg", (460, 76), (0, 110), (0.5, 0), (0.5, 0), children=[
        node("SonEnough", [stretch()], [
            image("Heart", ART + "heart.svg", (56, 56), (-185, 0)),
            label("Label", "RoleCheerTap", 30, (360, 60), (30, 0), "#ff5d8f")]),
        node("SonNotEnough", [stretch()], [
            image("Heart", ART + "heart_grey.svg", (56, 56), (-185, 0)),
            label("Label", "sonNotEnough", 30, (360, 60), (30, 0), "#9a8bb0")], active=False),
    ])
    ribbon = image("NameRibbon", ART + "name_ribbon.svg", (300, 90), (30, -30), (0, 1), (0, 1),
                   children=[label("Name", None, 40, (240, 64), (-10, 0), "#ffffff")])
    card = {
        "name": "RoleCard",
        "components": [
            rect((720, 1000), (0, 0), (0.5, 1), (0.5, 1)),
            {"type": "Image", "color": "#FFFFFF00"},
            {"type": "Button", "pressedScale": 1.0},
            {"type": "RoleController", "roleBox": "@./RoleBox", "speedText": "@./Left/Info/Speed",
             "valueCountText": "@./Left/Info/Count", "nameText": "@./NameRibbon/Name",
             "valuePercentText": "@./Left/Info/Percent", "valueProcess": "@./Left/Info/BarTrack/BarFill",
             "backGround": "@./Frame/Background", "sexObj": "@./Left/SexBtn", "doubleObj": "@./Left/DoubleBtn",
             "needSonCountText": "@./CostTip/Cost", "sonEnoughObj": "@./Left/Marks/SonEnough",
             "sonNotEnoughObj": "@./Left/Marks/SonNotEnough", "likeTipText": "@./LikeTip/Text",
             "likeTipBg": "@./LikeTip", "costSonTexts": ["@./Costs/Cost0", "@./Costs/Cost1", "@./Costs/Cost2"],
             "leftObj": "@./Left", "selfBtn": "@.", "sexBtn": "@./Left/SexBtn",
             "doubleBtn": "@./Left/DoubleBtn"},
        ],
        "children": [
            image("Frame", ART + "card_frame.svg", (700, 980), (0, 0), sliced=True, children=[
                node("Background", [rect((-28, -28), anchor=(0, 0), anchor_max=(1, 1)),
                                    {"type": "RawImage", "raycastTarget": False}]),
            ]),
            node("RoleBox", [rect((400, 520), (0, 190), (0.5, 0), (0.5, 0))]),
            ribbon, node("Left", [stretch()], [info, sex_btn, double_btn, marks]), bubble, costs,
            cost_tip,
        ],
    }
    return card


def figure_panel():
    specials = [image("Special%d" % i, ART + name, (220, 220), (0, 0), active=False)
                for i, name in enumerate(("burst_hearts.svg", "burst_stars.svg"))]
    card = role_card()
    card["active"] = False
    return {
        "name": "FigurePanel",
        "components": [
            rect((0, -368), (0, -16), (0, 0), anchor_max=(1, 1)),
            {"type": "CanvasGroup"},
            {"type": "FigurePanel", "Content": "@View/Content", "view": "@View",
             "figure": "@View/Content", "figurePrefab": "@RoleCard", "black": "@Black",
             "tapTop": "@TapTop", "tapBottom": "@TapBottom",
             "Special": ["@Special0", "@Special1"]},
        ],
        "children": [
            node("Background", [stretch(), {"type": "Image", "color": "#FFE9F2",
                                            "raycastTarget": False}]),
            node("View", [stretch(), {"type": "RectMask2D"},
                          {"type": "ScrollRect", "content": "@View/Content", "horizontal": False,
                           "movementType": "Elastic"}], [
                node("Content", [rect((720, 0), (0, 0), (0.5, 1), (0.5, 1)),
                                 {"type": "VerticalLayoutGroup", "childAlignment": "UpperCenter",
                                  "childControlWidth": False, "childControlHeight": False,
                                  "childForceExpandWidth": False,
                                  "childForceExpandHeight": False},
                                 {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
            ]),
            card,
            node("Black", [stretch()], [
                node("Top", [rect((0, 24), (0, 0), (0, 1), (0.5, 1), (1, 1)),
                             {"type": "Image", "sprite": ART + "frame_fade.svg",
                              "raycastTarget": False}]),
            ]),
            button("TapTop", ART + "arrow_up.svg", (100, 100), (-70, -80), anchor=(1, 1),
                   active=False),
            button("TapBottom", ART + "arrow_down.svg", (100, 100), (-70, 90), anchor=(1, 0),
                   active=False, children=[image("Dot", GAME + "red_dot.svg", (34, 34), (34, 34))]),
        ] + specials,
    }


def dialog_shell(name, component, size, children):
    return {
        "name": name,
        "components": [stretch(), {"type": "CanvasGroup"}, component],
        "children": [
            node("Backdrop", [stretch(), {"type": "Image", "sprite": GAME + "backdrop.svg",
                                          "color": "#FFFFFFA0"}]),
            image("Panel", GAME + "panel.svg", size, (0, 0), sliced=True, raycast=True,
                  children=children + [
                      button("CloseBtn", GAME + "close.svg", (96, 96), (-20, -20), anchor=(1, 1))]),
        ],
    }


def green_button(name, term, pos, icon=None, width=280):
    children = [label("Label", term, 36, (width - 40 - (60 if icon else 0), 70),
                      (30 if icon else 0, 5), "#ffffff")]
    if icon:
        children.insert(0, image("Icon", icon, (64, 48), (-width / 2 + 56, 6)))
    return button(name, GAME + "button_green.svg", (width, 100), pos, children)


def hint_dialog():
    comp = {"type": "HIntDialog", "jumpBattle": "@Panel/JumpBattle",
            "immediately": "@Panel/Immediately", "exitBtn": "@Panel/CloseBtn",
            "Tittle": "@Panel/Title", "Hittext": "@Panel/Hint", "paymentText": "@Panel/Payment",
            "priceBlink": "@Panel/Payment"}
    return dialog_shell("HIntDialog", comp, (620, 620), [
        image("Lock", ART + "lock.svg", (90, 100), (0, -90), (0.5, 1), color="#B892FF"),
        label("Title", None, 44, (460, 64), (0, -180), INK, anchor=(0.5, 1)),
        node("Hint", [rect((540, 130), (0, 60)), text_comp(32, wrap=True),
                      {"type": "LocalizedText", "term": "UnlockTip"}]),
        node("Payment", [rect((540, 70), (0, -50)), text_comp(32, color="#E85D75"),
                         {"type": "LocalizedText", "term": "UnlockRoleMoneyTip"},
                         {"type": "RedBlink", "text": "@Panel/Payment"}]),
        button("JumpBattle", GAME + "button_orange.svg", (250, 100), (-140, -200),
               [label("Label", "RoleGoBattle", 36, (210, 70), (0, 5), "#ffffff")]),
        button("Immediately", GAME + "button_green.svg", (250, 100), (140, -200),
               [label("Label", "RoleUnlockNow", 36, (210, 70), (0, 5), "#ffffff")]),
    ])


def sex_model_dialog():
    comp = {"type": "UnlockSexModelDialog", "closeBtn": "@Panel/CloseBtn",
            "adBtn": "@Panel/AdBtn", "adCd": 0, "adMaxTimes": 1}
    return dialog_shell("UnlockSexModelDialog", comp, (620, 560), [
        image("Icon", ART + "btn_outfit.svg", (150, 150), (0, -120), (0.5, 1)),
        label("Title", "RoleOutfitTitle", 42, (500, 64), (0, -240), INK, anchor=(0.5, 1)),
        node("Body", [rect((520, 110), (0, -40)), text_comp(30, wrap=True),
                      {"type": "LocalizedText", "term": "RoleOutfitBody"}]),
        green_button("AdBtn", "RoleWatchAd", (0, -170), ART + "video.svg", 320),
    ])


def double_model_dialog():
    comp = {"type": "UnlockDoubleModelDialog", "closeBtn": "@Panel/CloseBtn",
            "doubleUnlockTexts": ["@Panel/AdBox/Price", "@Panel/CoinBox/Price",
                                  "@Panel/BuyBox/Price"],
            "adBtn": "@Panel/AdBox/Btn", "coinBtn": "@Panel/CoinBox/Btn",
            "buyBtn": "@Panel/BuyBox/Btn", "adCd": 0, "adMaxTimes": 99}

    def box(name, btn_term, icon=None):
        return node(name, [rect((560, 200), (0, -170))], [
            label("Price", None, 40, (400, 64), (0, 50), "#E85D75"),
            green_button("Btn", btn_term, (0, -50), icon, 320),
        ], active=False)
    return dialog_shell("UnlockDoubleModelDialog", comp, (620, 640), [
        image("Icon", ART + "btn_friend.svg", (150, 150), (0, -110), (0.5, 1)),
        label("Title", "RoleFriendTitle", 42, (500, 64), (0, -230), INK, anchor=(0.5, 1)),
        node("Body", [rect((540, 130), (0, 15)), text_comp(30, wrap=True),
                      {"type": "LocalizedText", "term": "RoleFriendBody"}]),
        box("AdBox", "RoleWatchAd", ART + "video.svg"),
        box("CoinBox", "RoleUnlockNow"),
        box("BuyBox", "RoleBuy"),
    ])


def double_tip_dialog():
    comp = {"type": "UnlockDoubleModelTipDialog", "closeBtn": "@Panel/CloseBtn",
            "content": "@Panel/Content"}
    return dialog_shell("UnlockDoubleModelTipDialog", comp, (560, 400), [
        image("Icon", ART + "heart.svg", (110, 110), (0, -90), (0.5, 1)),
        node("Content", [rect((480, 110), (0, -10)), text_comp(34, wrap=True),
                         {"type": "LocalizedText", "term": "sexModelTip"}]),
    ])


def main():
    art()
    write(os.path.join(WINDOWS, "FigurePanel.json"), figure_panel())
    write(os.path.join(WINDOWS, "HIntDialog.json"), hint_dialog())
    write(os.path.join(WINDOWS, "UnlockSexModelDialog.json"), sex_model_dialog())
    write(os.path.join(WINDOWS, "UnlockDoubleModelDialog.json"), double_model_dialog())
    write(os.path.join(WINDOWS, "UnlockDoubleModelTipDialog.json"), double_tip_dialog())


if __name__ == "__main__":
    main()
