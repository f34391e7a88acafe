#!/usr/bin/env python3
"""Writes the shop's window templates and the gift packs' layouts (repetitive JSON, hence a
generator; its output is committed):

  python3 tools/shop/make_layouts.py

  assets/layouts/windows/{ShopPanel,ShopTipDialog,SureBuyDialog,AdAccelerateProductionDialog,
      GiftDialog,BuyCoinDialog,DoublePeopleDialog,DoubleRewardDialog,OfflineRewardDialog,
      ShareDialog}.json
  assets/layouts/gifts/<productName>.json   one per gift pack of the configuration
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.layout import (CENTRE, backdrop, image, label, node, panel, rect, stretch,  # noqa: E402
                           text, window)
from common.svg import json_text, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINDOWS = os.path.join(ROOT, "assets", "layouts", "windows")
GIFTS = os.path.join(ROOT, "assets", "layouts", "gifts")
G = "ui/game/"
S = "ui/shop/"
PURPLE = "#7B61FF"


def button(name, box, pos, art, key=None, size=34, icon=None, extra=None, anchor=CENTRE,
           label_box=None):
    comps = [rect(box, pos, anchor), image(art, raycast=True), {"type": "Button", "pressedScale": 0.93}]
    if extra:
        comps += extra
    children = []
    lw, lh = label_box or (box[0] - 30, box[1] - 30)
    if icon:
        children.append(node("Icon", [rect((box[1] - 24, box[1] - 24), (-box[0] / 2 + box[1] / 2 + 6, 4)),
                                      image(icon)]))
        lw -= box[1] - 20
        children.append(label("Label", (lw, lh), (box[1] / 2 - 6, 4), size, key, "#FFFFFF"))
    else:
        children.append(label("Label", (lw, lh), (0, 4), size, key, "#FFFFFF"))
    return node(name, comps, children)


def close_button(pos):
    return node("CloseBtn", [rect((96, 96), pos, (1, 1)), image(G + "close.svg", raycast=True),
                             {"type": "Button", "pressedScale": 0.9}])


def title(key, width=440, y=-10, value=None):
    return node("Title", [rect((width, 96), (0, y), (0.5, 1), (0.5, 0.5)),
                          image(G + "title_ribbon.svg")],
                [label("Label", (width - 80, 60), (0, 6), 38, key, "#FFFFFF", value=value)])


def write(folder, name, doc):
    write_text(os.path.join(folder, name + ".json"), json_text(doc))


# ---- the shop panel ----

def markers(size):
    s = size
    return [
        node("Mark", [rect((s, s), (0, 0)), image(S + "mark.svg")]),
        node("Lock", [rect((s * 0.6, s * 0.6), (0, 0)), image(S + "lock.svg")], active=False),
        node("Sold", [rect((64, 64), (s / 2 - 10, s / 2 - 10)), image(S + "sold.svg")], active=False),
        node("Tip", [rect((44, 44), (s / 2 - 6, s / 2 - 6)), image(S + "tip.svg")], active=False),
    ]


def entry_fields():
    return {"type": "ItemEnhancement", "avartar": "@./Picture/Avartar",
            "markImage": "@./Picture/Mark", "lockImage": "@./Picture/Lock",
            "sellImage": "@./Picture/Sold", "tipImage": "@./Picture/Tip", "nameText": "@./Name",
            "priceText": "@./Price/Label"}


def price_pill(box, pos, anchor=CENTRE):
    return node("Price", [rect(box, pos, anchor), image(S + "price_pill.svg", sliced=26)],
                [label("Label", (box[0] - 20, box[1] - 8), (0, 0), 26, color="#FFFFFF", min_size=16)])


def small_entry():
    # 160 x 230: picture, name, price.
    return node("Small", [rect((160, 230)), image(S + "card.svg", raycast=True, sliced=30),
                          {"type": "Button", "pressedScale": 0.95}, entry_fields()], [
        node("Picture", [rect((120, 120), (0, -12), (0.5, 1), (0.5, 1))],
             [node("Avartar", [rect((120, 120)), image(S + "mark.svg")])] + markers(120)),
        label("Name", (148, 44), (0, -152), 24, anchor=(0.5, 1), pivot=(0.5, 0.5), min_size=14),
        price_pill((136, 44), (0, 30), (0.5, 0)),
    ], active=False)


def large_entry():
    # 320 x 170: picture on the left, name and price on the right.
    return node("Large", [rect((320, 170)), image(S + "card.svg", raycast=True, sliced=30),
                          {"type": "Button", "pressedScale": 0.96}, entry_fields()], [
        node("Picture", [rect((130, 130), (82, 0), (0, 0.5))],
             [node("Avartar", [rect((130, 130)), image(S + "mark.svg")])] + markers(130)),
        label("Name", (162, 70), (-90, 30), 26, wrap=True, anchor=(1, 0.5), min_size=14),
        price_pill((150, 46), (-90, -40), (1, 0.5)),
    ], active=False)


def skill_entry(n):
    return node("Skill%d" % n, [rect((160, 230)), image(S + "card.svg", raycast=True, sliced=30),
                                {"type": "Button", "pressedScale": 0.95},
                                {"type": "ItemSkill", "skillId": n, "tipImage": "@./Tip",
                                 "lockImage": "@./Lock", "nameText": "@./Name",
                                 "levelText": "@./Level", "levelPill": "@./LevelPill"}], [
        node("Icon", [rect((112, 112), (0, -16), (0.5, 1), (0.5, 1)), image(S + "skill%d.svg" % n)]),
        node("Lock", [rect((80, 80), (0, -48), (0.5, 1), (0.5, 0.5)), image(S + "lock.svg")], active=False),
        node("Tip", [rect((44, 44), (-24, -24), (1, 1)), image(S + "tip.svg")], active=False),
        label("Name", (148, 44), (0, -152), 24, anchor=(0.5, 1), min_size=14),
        node("LevelPill", [rect((110, 40), (0, 30), (0.5, 0)), image(S + "price_pill.svg", sliced=20)]),
        label("Level", (100, 36), (0, 30), 24, color="#FFFFFF", anchor=(0.5, 0), min_size=14),
    ])


def section(name, key, grid_name, cell, columns, children=None):
    grid = node(grid_name, [rect((0, 0), anchor=(0, 1), pivot=(0.5, 1), anchor_max=(1, 1)),
                            {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": [12, 12],
                             "constraint": "FixedColumnCount", "constraintCount": columns,
                             "childAlignment": "UpperCenter", "padding": [0, 0, 4, 8]}],
                children)
    heading = node("Heading", [rect((0, 64)), {"type": "LayoutElement", "preferredHeight": 64}],
                   [node("Ribbon", [rect((360, 60)), image(S + "section.svg", sliced=26)],
                         [label("Label", (320, 48), (0, 2), 30, key, "#FFFFFF")])])
    return node(name, [rect((0, 0), anchor=(0, 1), pivot=(0.5, 1), anchor_max=(1, 1)),
                       {"type": "VerticalLayoutGroup", "spacing": 8, "childControlWidth": True,
                        "childControlHeight": True, "childForceExpandHeight": False}],
                [heading, grid])


def top_button(name, x, icon, key, art):
    b = button(name, (220, 104), (x, -66), G + art, key, 26, S + icon, anchor=(0.5, 1),
               label_box=(204, 80))
    label = b["children"][1]["components"]
    label[1]["minSize"] = 14
    # Kept clear of the button's rounded right end.
    label[0]["sizeDelta"] = [112, 80]
    label[0]["anchoredPosition"] = [44, 4]
    return b


def shop_panel():
    content = node("Content", [
        rect((0, 0), anchor=(0, 1), pivot=(0.5, 1), anchor_max=(1, 1)),
        {"type": "VerticalLayoutGroup", "padding": [12, 12, 8, 24], "spacing": 14,
         "childControlWidth": True, "childControlHeight": True, "childForceExpandHeight": False},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [
        section("Skills", "ShopSkills", "SkillGrid", (160, 230), 4, [skill_entry(n) for n in range(1, 7)]),
        section("Houses", "ShopHouses", "Build", (160, 230), 4),
        section("Flash", "ShopFlash", "Electric", (160, 230), 4),
        section("Roles", "ShopRoles", "Enhancement", (320, 170), 2),
    ])
    boost = top_button("BoostBtn", 236, "icon_speed.svg", None, "button_orange.svg")
    boost["children"][1]["components"][1].update({"wrap": True, "fontSize": 22})
    return window("ShopPanel", {
        "type": "ShopPanel", "enhancementObj": "@Templates/Large",
        "smallEnhancementObj": "@Templates/Small",
        "buildContent": "@List/Viewport/Content/Houses/Build",
        "electricContent": "@List/Viewport/Content/Flash/Electric",
        "enhancementContent": "@List/Viewport/Content/Roles/Enhancement",
        "skill1Rect": "@List/Viewport/Content/Skills/SkillGrid/Skill1",
        "adSpeedTimeText": "@Top/BoostBtn/Label", "shareBtn": "@Top/ShareBtn",
        "doubleSonBtn": "@Top/DoubleBtn", "addSpawnSpeedBtn": "@Top/BoostBtn"}, [
        node("Background", [stretch(), image(S + "shop_bg.svg")]),
        node("Top", [rect((0, 132), (0, 0), (0, 1), (0.5, 1), (1, 1))], [
            top_button("ShareBtn", -236, "icon_share.svg", "ShopShare", "button_green.svg"),
            top_button("DoubleBtn", 0, "icon_double.svg", "ShopDouble", "button_green.svg"),
            boost,
        ]),
        node("List", [rect((0, -140), (0, -70), (0, 0), CENTRE, (1, 1)),
                      {"type": "ScrollRect", "content": "@./Viewport/Content", "viewport": "@./Viewport",
                       "horizontal": False}], [
            node("Viewport", [stretch(), {"type": "RectMask2D"},
                              image(G + "placeholder.svg", "#FFFFFF00", raycast=True)], [content]),
        ]),
        node("Templates", [rect((0, 0))], [small_entry(), large_entry()]),
    ], rect(( 0, -368), (0, -16)) | {"anchorMin": [0, 0], "anchorMax": [1, 1]})


# ---- dialogs ----

def dialog(name, component, size, children, title_key=None, close=True):
    inner = []
    if title_key:
        inner.append(title(title_key))
    inner += children
    if close:
        inner.append(close_button((-20, -20)))
    comp = dict(component)
    if close:
        comp["closeBtn"] = "@Panel/CloseBtn"
    return window(name, comp, [backdrop(), panel(size, inner)])


def shop_tip():
    return dialog("ShopTipDialog", {"type": "ShopTipDialog", "nameText": "@Panel/Name",
                                    "descriptionText": "@Panel/Description",
                                    "warnTipText": "@Panel/Warn"}, (600, 460), [
        label("Name", (500, 70), (0, 150), 40),
        label("Description", (520, 130), (0, 40), 30, wrap=True, min_size=20),
        node("Warn", [rect((520, 100), (0, -100)), text(30, "#E8590C", wrap=True, min_size=20)]),
    ])


def sure_buy():
    return dialog("SureBuyDialog", {"type": "SureBuyDialog", "nameText": "@Panel/Name",
                                    "description": "@Panel/Description", "price": "@Panel/Price",
                                    "priceText": "@Panel/Price/Label",
                                    "redBlink": "@Panel/Price/Label", "buyBtn": "@Panel/BuyBtn"},
                  (600, 520), [
        label("Name", (500, 70), (0, 180), 40),
        label("Description", (520, 120), (0, 80), 30, wrap=True, min_size=20),
        node("Price", [rect((300, 70), (0, -40)), image(S + "price_pill.svg", sliced=26)], [
            node("Label", [rect((280, 60), (0, 0)), text(34, "#FFFFFF", min_size=20),
                           {"type": "RedBlink"}])]),
        button("BuyBtn", (250, 100), (0, -160), G + "button_green.svg", "ShopBuy"),
    ])


def ad_button(name, pos, award, key="ShopWatchAd", art="button_orange.svg", box=(280, 100)):
    return button(name, box, pos, G + art, key, 30, S + "icon_ad.svg",
                  extra=[dict({"type": "Award"}, **award)])


def ad_accelerate():
    return dialog("AdAccelerateProductionDialog",
                  {"type": "AdAccelerateProductionDialog", "award": "@Panel/AdBtn"}, (600, 480), [
        node("Icon", [rect((150, 150), (0, 90)), image(S + "icon_speed.svg")]),
        label("Text", (520, 90), (0, -30), 32, "AD birthrate", wrap=True),
        ad_button("AdBtn", (0, -150), {"awardType": "AddSpawnSpeed", "cd": 60, "maxTimes": 5}),
    ], "AdBoostTitle")


def double_people():
    return dialog("DoublePeopleDialog", {"type": "DoublePeopleDialog", "priceText": "@Panel/BuyBtn/Label",
                                         "award": "@Panel/AdBtn", "buyBtn": "@Panel/BuyBtn"},
                  (620, 520), [
        node("Icon", [rect((140, 140), (0, 110)), image(S + "icon_double.svg")]),
        label("Text", (540, 80), (0, 0), 34, "DoublePeopleTip", wrap=True),
        button("BuyBtn", (250, 100), (-140, -150), G + "button_green.svg", None, 32),
        ad_button("AdBtn", (140, -150), {"awardType": "AddSon", "cd": 300, "maxTimes": 3},
                  box=(250, 100)),
    ], "DoublePeopleTitle")


def double_reward():
    return dialog("DoubleRewardDialog", {"type": "DoubleRewardDialog", "award": "@Panel/AdBtn",
                                         "shareBtn": "@Panel/ShareBtn",
                                         "titleText": "@Panel/Title/Label",
                                         "contentText": "@Panel/Text"}, (600, 460), [
        label("Text", (520, 120), (0, 40), 32, "AD Raward text", wrap=True),
        ad_button("AdBtn", (0, -130), {"awardType": "AchieveDoubleReward", "cd": 300, "maxTimes": 3}),
        button("ShareBtn", (280, 100), (0, -130), G + "button_green.svg", "ShopShareNow", 30,
               S + "icon_share.svg"),
    ], "AD Reward")


def offline_reward():
    return dialog("OfflineRewardDialog", {"type": "OfflineRewardDialog", "rewardText": "@Panel/Reward/Label",
                                          "receiveBtn": "@Panel/ReceiveBtn", "award": "@Panel/AdBtn"},
                  (620, 520), [
        label("Text", (540, 80), (0, 110), 30, "OfflineRewardText", wrap=True),
        node("Reward", [rect((360, 90), (0, 10)), image(S + "price_pill.svg", sliced=26)], [
            node("Icon", [rect((70, 70), (-140, 0)), image(G + "icon_son.svg")]),
            label("Label", (250, 70), (30, 0), 44, color="#FFFFFF")]),
        button("ReceiveBtn", (250, 100), (-140, -150), G + "button_green.svg", "ShopReceive"),
        ad_button("AdBtn", (140, -150), {"awardType": "OfflineDoubleReward", "cd": 0, "maxTimes": 1},
                  "ShopReceiveDouble", box=(250, 100)),
    ], "OfflineRewardTitle", close=False)


def share():
    # The two pictures a share may carry (the SDK picks one), framed side by side.
    def picture(n, x):
        return node("Frame%d" % n, [rect((232, 232), (x, 110)), image(S + "card.svg", sliced=24)], [
            node("Picture", [rect((208, 208)), image("art/share/shareImg%d.svg" % n)])])
    return dialog("ShareDialog", {"type": "ShareDialog", "shareBtn": "@Panel/ShareBtn",
                                  "picture1": "@Panel/Frame1/Picture",
                                  "picture2": "@Panel/Frame2/Picture"}, (600, 620), [
        picture(1, -125),
        picture(2, 125),
        label("Text", (520, 110), (0, -90), 32, "ShareDialogText", wrap=True),
        button("ShareBtn", (280, 100), (0, -225), G + "button_green.svg", "ShopShareNow", 30,
               S + "icon_share.svg"),
    ], "ShopShare")


def coin_row():
    # 580 wide: the list's width (the panel less its margins), which its layout gives them anyway.
    return node("CoinTemplate", [rect((580, 120)), image(S + "coin_row.svg", raycast=True, sliced=32),
                                 {"type": "Button", "pressedScale": 0.96},
                                 {"type": "CoinBtn", "priceText": "@./BuyPill/Label",
                                  "countText": "@./Count", "doubleIcon": "@./Double",
                                  "icon": "@./Pack"}], [
        node("Pack", [rect((100, 100), (70, 0), (0, 0.5)), image(S + "coin_pack_1.svg")]),
        label("Count", (200, 70), (140, 0), 40, anchor=(0, 0.5), pivot=(0, 0.5), align="MiddleLeft"),
        node("BuyPill", [rect((170, 70), (-100, 0), (1, 0.5)), image(G + "button_green.svg")],
             [label("Label", (150, 50), (0, 3), 30, color="#FFFFFF")]),
        node("Double", [rect((96, 64), (-220, 26), (1, 0.5)), image(S + "badge.svg")],
             [label("Label", (80, 48), (0, 2), 30, color="#FFFFFF", value="×2")]),
    ], active=False)


def buy_coin():
    ad = node("AdBtn", [rect((580, 120), (0, -300)), image(S + "coin_row.svg", raycast=True, sliced=32),
                        {"type": "Button", "pressedScale": 0.96},
                        {"type": "Award", "awardType": "AddCoin", "cd": 300, "maxTimes": 3},
                        {"type": "ItemCoin", "contentText": "@./Text"}], [
        node("Pack", [rect((100, 100), (70, 0), (0, 0.5)), image(S + "coin_ad.svg")]),
        label("Text", (300, 90), (140, 0), 30, anchor=(0, 0.5), pivot=(0, 0.5), align="MiddleLeft",
              wrap=True, min_size=18),
        node("AdPill", [rect((110, 70), (-70, 0), (1, 0.5)), image(G + "button_orange.svg")],
             [node("Icon", [rect((56, 56), (0, 3)), image(S + "icon_ad.svg")])]),
    ])
    return window("BuyCoinDialog", {"type": "BuyCoinDialog", "closeBtn": "@Panel/CloseBtn",
                                    "coinPrefab": "@Panel/CoinTemplate",
                                    "parent": "@Panel/List", "adBtn": "@Panel/AdBtn",
                                    "red": S + "coin_row_red.svg"}, [
        backdrop(),
        panel((640, 960), [
            title("CoinShopTitle"),
            node("List", [rect((-60, -170), (0, -40), (0, 0), CENTRE, (1, 1)),
                          {"type": "VerticalLayoutGroup", "spacing": 14, "childControlWidth": True,
                           "childControlHeight": False, "childForceExpandHeight": False,
                           "childAlignment": "UpperCenter"}]),
            coin_row(),
            ad,
            close_button((-20, -20)),
        ]),
    ])


def gift_dialog():
    return window("GiftDialog", {"type": "GiftDialog", "content": "@Content"}, [
        backdrop(), node("Content", [stretch()])])


def gift_layout(gift):
    name = gift["productName"]
    def row(row_name, y, icon, field):
        return node(row_name, [rect((360, 70), (0, y)), image(S + "price_pill.svg", sliced=26)], [
            node("Icon", [rect((56, 56), (-140, 0)), image(icon)]),
            label(field, (260, 60), (30, 0), 36, color="#FFFFFF")])
    return {"name": name, "components": [stretch(), {"type": "GiftItem",
            "titleText": "@Panel/Title/Label", "worthText": "@Panel/Worth",
            "priceText": "@Panel/BuyBtn/Label", "peopleRewardCount": "@Panel/People/Count",
            "coinRewardCount": "@Panel/Coins/Count", "flashRewardCount": "@Panel/Flash/Count",
            "buyBtn": "@Panel/BuyBtn", "closeBtn": "@Panel/CloseBtn"}],
            "children": [panel((620, 900), [
                title(None, 480),
                node("Art", [rect((260, 260), (0, 220)), image(S + "gift_%s.svg" % name)]),
                row("People", 40, G + "icon_son.svg", "Count"),
                row("Coins", -45, G + "icon_coin.svg", "Count"),
                row("Flash", -130, S + "icon_flash.svg", "Count"),
                node("Worth", [rect((200, 50), (0, -220)), text(32, "#9A8FB8")], [
                    node("Strike", [rect((0, 6), (0, 0), (0, 0.5), CENTRE, (1, 0.5)),
                                    image(S + "strike.svg")])]),
                button("BuyBtn", (280, 100), (0, -320), G + "button_green.svg", None, 36),
                close_button((-20, -20)),
            ], art=S + "gift_panel.svg")]}


def main():
    docs = {
        "ShopPanel": shop_panel(), "ShopTipDialog": shop_tip(), "SureBuyDialog": sure_buy(),
        "AdAccelerateProductionDialog": ad_accelerate(), "GiftDialog": gift_dialog(),
        "BuyCoinDialog": buy_coin(), "DoublePeopleDialog": double_people(),
        "DoubleRewardDialog": double_reward(), "OfflineRewardDialog": offline_reward(),
        "ShareDialog": share(),
    }
    for name, doc in docs.items():
        write(WINDOWS, name, doc)
    with open(os.path.join(ROOT, "assets", "config", "GameConfig.json"), encoding="utf-8") as f:
        config = json.load(f)
    for gift in config["giftTable"].values():
        write(GIFTS, gift["productName"], gift_layout(gift))
    print("wrote %d windows and %d gift layouts" % (len(docs), len(config["giftTable"])))


if __name__ == "__main__":
    main()
