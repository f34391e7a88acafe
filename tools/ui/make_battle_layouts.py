#!/usr/bin/env python3
"""Writes the battle's window templates (assets/layouts/windows/BattlePanel.json,
ExitBattleDialog.json, PassLevelDialog.json, ResetSkillDialog.json) and the battle map view
(assets/layouts/battle/BattleMapView.json). The panel repeats itself (six skill buttons, the
formations' sons), hence a generator; its output is committed.

  python3 tools/ui/make_battle_layouts.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.layout import backdrop, panel, rect, stretch  # noqa: E402
from common.svg import json_text, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
UI = "ui/game/"
BT = "ui/battle/"
INK = "#5B3F8C"
WHITE = "#FFFFFF"


def image(sprite, color=None, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    c.update(extra)
    return c


def text(size, color=INK, align="MiddleCenter", wrap=False, min_size=24, term=None):
    out = [{"type": "Text", "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "wrap": wrap, "bestFit": True, "minSize": min_size}]
    if term:
        out.append({"type": "LocalizedText", "term": term})
    return out


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def button(name, size, pos, sprite, label_term=None, label_size=34, anchor=(0.5, 0.5),
           children=None):
    kids = list(children or [])
    if label_term:
        kids.insert(0, node("Label", [rect((size[0] - 30, size[1] - 30), (0, 4))]
                            + text(label_size, WHITE, term=label_term)))
    return node(name, [rect(size, pos, anchor), image(sprite, raycast=True),
                       {"type": "Button", "pressedScale": 0.93}], kids)


def window(name, cls, children):
    comps = [stretch(), {"type": "CanvasGroup"}]
    comps.append(cls)
    return node(name, comps, children)


def write(path, doc):
    # this generator has always written with the platform's line ends
    write_text(os.path.join(ROOT, "assets", path), json_text(doc), newline=None)


# ---- the battle panel ----

TOP = (0.5, 1)


def info_cell(name, x, label_term, value_name, value_size=34):
    """A value with its label above it; hiding the value hides its label."""
    return node(value_name, [rect((220, 44), (x, -538), TOP)] + text(value_size, WHITE), [
        node("Label", [rect((220, 32), (0, 34))] + text(26, "#FFE066", min_size=20,
                                                          term=label_term))])


def reward_cell(name, pos, icon, value_name, value_term=None, raw_icon=False):
    icon_comp = ({"type": "RawImage", "raycastTarget": False} if raw_icon
                 else image(icon))
    # The value stops well inside the card's rounded border, whatever the language.
    value = node(value_name, [rect((112, 54), (22, 0))]
                 + text(28, INK, "MiddleLeft", wrap=value_term is not None, min_size=18,
                        term=value_term))
    return node(name, [rect((168, 58), pos)], [node("Icon", [rect((48, 48), (-60, 0)), icon_comp]),
                                                value])


def level_item():
    return node("LevelItem", [rect((114, 110), anchor=(0, 0.5)),
                              {"type": "Button", "pressedScale": 0.94},
                              image(BT + "level_frame.svg", raycast=True),
                              {"type": "LevelItem", "icon": "@./Icon", "redDot": "@./RedDot",
                               "numberText": "@./Number", "lockObj": "@./Lock"}], [
        node("Icon", [rect((96, 72), (0, 6)), image("art/maps/map1.svg", preserveAspect=True)]),
        node("Number", [rect((48, 34), (-28, -34))] + text(26, INK, min_size=20)),
        node("Lock", [rect((40, 40), (30, -28)), image(BT + "lock.svg")]),
        node("RedDot", [rect((30, 30), (42, 42)), image(UI + "red_dot.svg")], active=False),
    ], active=False)


def skill_button(i):
    x = -300 + 120 * (i - 1)
    des_x = {1: 110, 2: 40, 5: -40, 6: -110}.get(i, 0)
    return node("Skill%d" % i, [rect((100, 100), (x, 0)), image(BT + "skill%d.svg" % i, raycast=True),
                                {"type": "Button", "pressedScale": 0.92},
                                {"type": "SkillBtn", "id": i, "timeSlider": "@./CastFrame/Fill",
                                 "cdSlider": "@./Cd", "lockObj": "@./Lock",
                                 "levelText": "@./LevelFrame/Text", "des": "@./DesFrame/Text"}], [
        node("Cd", [rect((100, 100)), image(BT + "cd_mask.svg", imageType="Filled",
                                             fillMethod="Radial360", fillOrigin=2,
                                             fillClockwise=False)], active=False),
        node("CastFrame", [rect((90, 16), (0, -50)), image(BT + "bar_back.svg")], [
            node("Fill", [rect((90, 16)), image(BT + "cast_bar.svg", imageType="Filled",
                                                 fillMethod="Horizontal")])], active=False),
        node("LevelFrame", [rect((74, 32), (26, 40)), image(UI + "pill.svg")], [
            node("Text", [rect((70, 30))] + text(22, WHITE, min_size=16))]),
        node("Lock", [rect((56, 56), (0, 0)), image(BT + "lock.svg")]),
        node("DesFrame", [rect((330, 150), (des_x, 140)), image(BT + "tip_desc.svg",
                                                                 imageType="Sliced",
                                                                 border=[30, 30, 30, 30])], [
            node("Text", [rect((300, 130))] + text(28, WHITE, wrap=True, min_size=20))],
            active=False),
    ])


def battle_panel():
    card = node("RewardCard", [rect((360, 130), (-20, -626), TOP), {"type": "CanvasGroup"},
                               {"type": "LevelRewardUICtrl", "roleAvator": "@./Role/Icon",
                                "coinCountText": "@./Coin/Value", "speedText": "@./Speed/Value",
                                "sonCountText": "@./Sons/Value", "fadeGroup": "@.",
                                "parentRect": "@Report/RewardBack", "parentMaxSize": [370, 136],
                                "parentMinSize": [370, 0]}], [
        reward_cell("Coin", (-84, 32), UI + "icon_coin.svg", "Value"),
        reward_cell("Speed", (84, 32), UI + "icon_speed.svg", "Value"),
        reward_cell("Sons", (-84, -32), UI + "icon_son.svg", "Value", "RewardSonsBack"),
        reward_cell("Role", (84, -32), None, "Value", "RewardNewRole", raw_icon=True),
    ])
    report = node("Report", [rect((720, 150), (0, -626), TOP)], [
        node("RewardBack", [rect((370, 136), (-20, 0)), image(UI + "panel.svg", "#FFFFFFD0",
                                                               imageType="Sliced",
                                                               border=[48, 48, 48, 48])]),
        node("Lost", [rect((150, 56), (-282, 30))], [
            node("Icon", [rect((44, 44), (-54, 0)), image(UI + "icon_son.svg")]),
            node("Value", [rect((100, 50), (22, 0))] + text(30, INK, "MiddleLeft", min_size=20))]),
        node("Time", [rect((150, 56), (-282, -30))], [
            node("Icon", [rect((44, 44), (-54, 0)), image(BT + "clock.svg")]),
            node("Value", [rect((100, 50), (22, 0))] + text(30, INK, "MiddleLeft", min_size=20))]),
        button("RewardBtn", (170, 66), (272, 34), UI + "button_green.svg", "RewardCollect", 30),
        button("AdRewardBtn", (170, 66), (272, -36), UI + "button_orange.svg", "RewardAdDouble",
               28),
    ], active=False)
    # The card sits over the report's back plate; it is a sibling so that its fade and the
    # report's visibility stay apart.
    report["children"].insert(1, dict(card, components=[dict(card["components"][0],
                                                               anchorMin=[0.5, 0.5],
                                                               anchorMax=[0.5, 0.5],
                                                               anchoredPosition=[-20, 0])]
                                      + card["components"][1:]))
    strip = node("LevelStrip", [rect((720, 110), (0, -756), TOP),
                                {"type": "LevelSelectList", "perListLevelCount": 5,
                                 "levelPrefab": "@./LevelItem", "scroll": "@./Viewport",
                                 "selectObj": "@./Select", "selfTran": "@./Viewport/Content",
                                 "leftBtn": "@./LeftBtn", "rightBtn": "@./RightBtn"}], [
        button("LeftBtn", (64, 96), (-320, 0), BT + "arrow_left.svg"),
        node("Viewport", [rect((570, 110)), image(UI + "panel.svg", "#FFFFFF00", raycast=True),
                          {"type": "RectMask2D"},
                          {"type": "ScrollRect", "content": "@./Content", "horizontal": True,
                           "vertical": False, "movementType": "Elastic"}], [
            node("Content", [rect((570, 110), (0, 0), (0, 0.5), (0, 0.5))])]),
        button("RightBtn", (64, 96), (320, 0), BT + "arrow_right.svg"),
        level_item(),
        node("Select", [rect((114, 110)), image(BT + "select_frame.svg")], active=False),
    ])
    skills = node("SkillBox", [rect((720, 100), (0, -862), TOP)],
                  [skill_button(i) for i in range(1, 7)])
    effects = [
        node("DoubleEffect", [rect((72, 48), (0, -818), TOP), image(BT + "double_badge.svg")],
             active=False),
        node("ResetEffect", [rect((150, 150), (0, -862), TOP), image(BT + "reset_flash.svg")],
             active=False),
    ]
    children = [
        node("Background", [stretch(), image(UI + "panel.svg", "#FFF8EC", raycast=True,
                                              imageType="Sliced", border=[48, 48, 48, 48])]),
        node("MapView", [rect((720, 471), (0, -235.5), TOP),
                         {"type": "RawImage", "raycastTarget": True},
                         {"type": "Button", "pressedScale": 1.0}], [
            node("NameRibbon", [rect((460, 100), (0, -52), TOP), image(UI + "title_ribbon.svg")], [
                node("Name", [rect((330, 56), (0, 6))] + text(34, WHITE, min_size=20))]),
            node("SpeedMul", [rect((130, 56), (-80, -50), (1, 1)), image(UI + "pill.svg")], [
                node("Text", [rect((120, 50))] + text(30, "#FFE066", min_size=20))],
                 active=False),
        ]),
        node("GuideMap", [rect((720, 580), (0, -290), TOP)]),
        node("InfoBar", [rect((710, 80), (0, -516), TOP), image(UI + "pill.svg",
                                                                imageType="Sliced",
                                                                border=[40, 40, 40, 40])]),
        info_cell("Remain", -236, "BattleRemain", "Remain"),
        info_cell("Damage", 0, "BattleLastHit", "Damage"),
        info_cell("Cost", 236, "BattleCost", "Cost"),
        node("AttackTip", [rect((660, 100), (0, -626), TOP)]
             + text(34, INK, wrap=True, term="BattleAttackTip")),
        node("LockDesc", [rect((660, 100), (0, -626), TOP)] + text(34, INK, wrap=True),
             active=False),
        report,
        strip,
        skills,
    ] + effects
    # The speed multiplier's text sits in its pill.
    win = window("BattlePanel", {
        "type": "BattlePanel", "controllerPrefab": "layouts/battle/BattleMapView.json",
        "mapView": "@MapView", "continentNameText": "@MapView/NameRibbon/Name",
        "remainSonCountText": "@Remain", "pointDamageText": "@Damage",
        "pointDeadSonCountText": "@Cost", "reportObj": "@Report",
        "deadSonCountText": "@Report/Lost/Value", "timeInfoText": "@Report/Time/Value",
        "rewardBtn": "@Report/RewardBtn", "adRewardBtn": "@Report/AdRewardBtn",
        "adAwardCd": 60, "adAwardMaxTimes": 5,
        "lockDesc": "@LockDesc", "lockLevelTip1": "LevelLockTip1", "lockLevelTip2": "LevelLockTip2",
        "attackTip": "@AttackTip", "doubleEffect": "@DoubleEffect",
        "resetEffect": "@ResetEffect", "skillBox": "@SkillBox", "guideMap": "@GuideMap",
        "speedMul": "@MapView/SpeedMul/Text", "levelRewardUICtrl": "@Report/RewardCard",
        "levelSelectList": "@LevelStrip"}, children)
    win["components"][0] = rect((0, -368), (0, -16), (0, 0), anchor_max=(1, 1))
    return win


# ---- the dialogs ----

def exit_battle_dialog():
    return window("ExitBattleDialog", {"type": "ExitBattleDialog", "closeBtn": "@Panel/StayBtn",
                                       "sureBtn": "@Panel/LeaveBtn"}, [
        backdrop(),
        panel((620, 440), [
            node("Icon", [rect((110, 110), (0, 120)), image(BT + "skill1.svg")]),
            node("Message", [rect((540, 130), (0, -5))] + text(36, wrap=True, min_size=26,
                                                                term="ExitBattleTip")),
            button("StayBtn", (250, 100), (-140, -140), UI + "button_green.svg", "ExitBattleStay"),
            button("LeaveBtn", (250, 100), (140, -140), UI + "button_orange.svg",
                   "ExitBattleLeave"),
        ]),
    ])


def pass_level_dialog():
    return window("PassLevelDialog", {"type": "Dialog", "closeBtn": "@Panel/OkBtn"}, [
        backdrop(),
        panel((620, 480), [
            node("Ribbon", [rect((520, 120), (0, 150)), image(UI + "title_ribbon.svg")], [
                node("Title", [rect((380, 64), (0, 6))] + text(36, WHITE, min_size=22,
                                                                term="PassAllTitle"))]),
            node("Flag", [rect((120, 120), (0, 30)), image(UI + "tab_battle.svg")]),
            node("Message", [rect((540, 100), (0, -80))] + text(34, wrap=True, min_size=26,
                                                                 term="PassAllTip")),
            button("OkBtn", (250, 100), (0, -170), UI + "button_green.svg", "PassAllOk"),
        ]),
    ])


def reset_skill_dialog():
    return window("ResetSkillDialog", {"type": "ResetSkillDialog", "awardBtn": "@Panel/AdBtn",
                                       "awardCd": 300, "awardMaxTimes": 5,
                                       "coinCountText": "@Panel/PayBtn/Label",
                                       "payBtn": "@Panel/PayBtn", "closeBtn": "@Panel/CloseBtn"}, [
        backdrop(),
        panel((620, 480), [
            node("Ribbon", [rect((520, 120), (0, 160)), image(UI + "title_ribbon.svg")], [
                node("Title", [rect((380, 64), (0, 6))] + text(36, WHITE, min_size=22,
                                                                term="ResetSkillTitle"))]),
            node("Icon", [rect((100, 100), (0, 50)), image(BT + "skill6.svg")]),
            node("Message", [rect((540, 80), (0, -40))] + text(34, wrap=True, min_size=26,
                                                                term="ResetSkillAsk")),
            node("PayBtn", [rect((250, 100), (-140, -150)), image(UI + "button_green.svg",
                                                                  raycast=True),
                            {"type": "Button", "pressedScale": 0.93}], [
                node("Label", [rect((220, 70), (0, 4))] + text(34, WHITE))]),
            button("AdBtn", (250, 100), (140, -150), UI + "button_orange.svg", "ResetSkillAd"),
            node("CloseBtn", [rect((96, 96), (-20, -20), (1, 1)), image(UI + "close.svg",
                                                                       raycast=True),
                              {"type": "Button", "pressedScale": 0.9}]),
        ]),
    ])


# ---- the battle map view (world objects; 100 pixels per unit) ----

MAP_W, MAP_H = 5.4, 4.05
ORDER = 1000  # above the town's figures under the same camera


def world(name, components, children=None, pos=None, active=True, scale=None):
    # Everything of the view is on the "Map" layer: while the panel is open the main camera
    # draws that layer alone.
    n = {"name": name, "layer": "Map"}
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = list(pos)
    if scale is not None:
        n["scale"] = list(scale)
    n["components"] = components
    if children:
        n["children"] = children
    return n


def sprite(path, order, **extra):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": ORDER + order}
    c.update(extra)
    return c


def formation(name, rows, cols, gap):
    sons = []
    for r in range(rows):
        for c in range(cols):
            x = (c - (cols - 1) / 2) * gap + (0.06 if r % 2 else 0)
            # The animator drives its figure's scale, so the size is set on a parent.
            sons.append(world("Son%d" % (r * cols + c), [], [world("Figure", [
                sprite("anim/follower/son_attack.svg", 4 + r),
                {"type": "Animator", "controller": "anim/follower/son.json"}])],
                pos=(round(x, 3), round(-r * gap * 0.9, 3), 0), scale=(0.34, 0.34)))
    return world(name, [{"type": "SonFormat",
                         "battleSons": ["@./Son%d" % i for i in range(rows * cols)]}],
                 sons, active=False)


def battle_map_view():
    fire_points = []
    for i in range(4):
        fire_points.append(world("Point%d" % i, [{
            "type": "ParticleSystem", "sprite": "art/battle/flame.svg", "sortingOrder": ORDER + 6,
            "loop": True, "duration": 1.0, "emissionRate": 8, "maxParticles": 12,
            "lifetime": 0.5, "speed": 0.5, "directionDegrees": 90, "spreadDegrees": 30,
            "startSize": 0.22, "endSize": 0.06, "startColor": "#FFFFFFFF",
            "endColor": "#FFB02000", "emitBox": [0.3, 0.06]}], pos=(i * 0.5 - 0.75, 0, 0)))
    spawn = world("Spawner", [{
        "type": "SonFormatSpawn",
        "quickSonFormats": ["@./QuickA", "@./QuickB"],
        "slowSonFormats": ["@./SlowA", "@./SlowB"],
        "points": ["@./Start0", "@./Start1", "@./Start2", "@./Start3"],
        "fire": "@./Fire",
        "firePoints": ["@./Fire/Point%d" % i for i in range(4)]}], [
        formation("QuickA", 2, 2, 0.22), formation("QuickB", 1, 3, 0.22),
        formation("SlowA", 3, 3, 0.22), formation("SlowB", 2, 4, 0.22),
        world("Start0", [], pos=(-1.2, -0.5, 0)), world("Start1", [], pos=(-0.4, -0.6, 0)),
        world("Start2", [], pos=(0.4, -0.5, 0)), world("Start3", [], pos=(1.2, -0.6, 0)),
        world("Fire", [], fire_points),
    ], pos=(0, -MAP_H / 2, 0))
    # The numbers' own moves (rise 2.5, fall 1.5, drift +1 or -3, in their parent's units) are
    # made under a spawner scaled to 0.4, so that a number rising from a front line high on the
    # map still ends inside the view; the text and the crit icon are scaled up to keep their size.
    hurt = world("HurtTexts", [{"type": "HurtTextSpawn", "hurtPrefab": "@./HurtText",
                                "critIcon": "@./CritIcon", "critColor": "#FFD43B",
                                "attackUpColor": "#FF6B6B", "whiteColor": "#FFFFFF"}], [
        world("HurtText", [{"type": "WorldText", "font": "fonts/NotoSans-Bold.subset.ttf",
                            "fontSize": 37, "color": "#FFFFFF", "characterSize": 0.2,
                            "sortingOrder": ORDER + 10}], active=False),
        # Placed at its text's origin (a reused icon is put back there); the picture sits left
        # of the number.
        world("CritIcon", [], [
            world("Picture", [sprite({"file": "art/battle/crit.svg", "width": 80}, 9)],
                  pos=(-1.6, 0.1, 0)),
        ], scale=(2.5, 2.5), active=False),
    ], scale=(0.4, 0.4))
    return world("BattleMapView", [{"type": "BattleController", "map": "@Map",
                                    "maskMap": "@Map/MaskMap", "sonFormatSpawn": "@Spawner",
                                    "hurtTextSpawn": "@HurtTexts"}], [
        world("Sea", [sprite("art/battle/sea.svg", 0)], pos=(0, 0, 1)),
        world("Map", [sprite({"atlas": "redmap", "name": "redmap1"}, 1)], [
            world("MaskMap", [sprite({"key": "map1"}, 2, maskEnabled=True, maskOffset=[0, 0.8])])
        ]),
        spawn,
        hurt,
    ])


def main():
    write("layouts/windows/BattlePanel.json", battle_panel())
    write("layouts/windows/ExitBattleDialog.json", exit_battle_dialog())
    write("layouts/windows/PassLevelDialog.json", pass_level_dialog())
    write("layouts/windows/ResetSkillDialog.json", reset_skill_dialog())
    write("layouts/battle/BattleMapView.json", battle_map_view())


if __name__ == "__main__":
    main()
