#!/usr/bin/env python3
"""Writes the achievement panel's and the settings dialogs' window templates and their terms
(repetitive JSON, hence a generator; its output is committed):

  python3 tools/achieve/make_layouts.py

  assets/layouts/windows/{AchievePanel,BossInfoDialog,SetDialog,PrivacyDialog,ThinkDialog,
      CastingDialog,CofirmDialog}.json
  assets/layouts/dialogs/Privacylog.json   the second consent form (no window type opens it)
  assets/ui/achieve_terms.csv   the texts of these windows in the six languages, with the
                                achievements' header names taken from the configuration
"""
import csv
import io
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import layout  # noqa: E402
from common.layout import CENTRE, backdrop, image, node, panel, rect, stretch, window  # noqa: E402
from common.svg import json_text, write_text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINDOWS = os.path.join(ROOT, "assets", "layouts", "windows")
DIALOGS = os.path.join(ROOT, "assets", "layouts", "dialogs")
G = "ui/game/"
A = "ui/achieve/"
TOP = (0.5, 1)
STAGES_MAX = 11
STAGE_H = 92
STAGE_GAP = 8


def text(*args, **kwargs):
    """These windows let best-fit text shrink further than the shared default."""
    kwargs.setdefault("min_size", 18)
    return layout.text(*args, **kwargs)


def label(*args, **kwargs):
    kwargs.setdefault("min_size", 18)
    return layout.label(*args, **kwargs)


def button(name, box, pos, art, key=None, size=32, icon=None, anchor=CENTRE, colour="#FFFFFF"):
    comps = [rect(box, pos, anchor), image(art, raycast=True), {"type": "Button", "pressedScale": 0.93}]
    children = []
    if icon:
        s = box[1] - 28
        children.append(node("Icon", [rect((s, s), (-box[0] / 2 + s / 2 + 18, 3)), image(icon)]))
        children.append(label("Label", (box[0] - s - 50, box[1] - 30), (s / 2 + 8, 4), size, key, colour))
    elif key:
        children.append(label("Label", (box[0] - 36, box[1] - 30), (0, 4), size, key, colour))
    return node(name, comps, children)


def close_button(pos=(-20, -20)):
    return node("CloseBtn", [rect((96, 96), pos, (1, 1), (1, 1)), image(G + "close.svg", raycast=True),
                             {"type": "Button", "pressedScale": 0.9}])


def title(key, width=460, y=-10):
    return node("Title", [rect((width, 96), (0, y), TOP, (0.5, 0.5)), image(G + "title_ribbon.svg")],
                [label("Label", (width - 90, 60), (0, 6), 38, key, "#FFFFFF")])


def write_window(name, doc, folder=WINDOWS):
    write_text(os.path.join(folder, name + ".json"), json_text(doc))


# ---- the achievement panel ----

def header(i):
    return node("Header%d" % (i + 1), [
        rect((620, 120)), image(A + "header.svg", raycast=True, sliced=30),
        {"type": "Button", "pressedScale": 0.97},
        {"type": "AchieveOpenBtn", "redDot": "@./RedDot", "nameText": "@./Name",
         "progressText": "@./Progress"},
    ], [
        node("Badge", [rect((92, 92), (66, 2), (0, 0.5)), image(A + "badge%d.svg" % (i + 1))]),
        label("Name", (300, 56), (126, 16), 34, anchor=(0, 0.5), pivot=(0, 0.5), align="MiddleLeft"),
        label("Progress", (300, 40), (126, -30), 28, color="#8A78B8", anchor=(0, 0.5), pivot=(0, 0.5),
              align="MiddleLeft"),
        node("Arrow", [rect((56, 56), (-46, 2), (1, 0.5)), image(A + "arrow_right.svg")]),
        node("RedDot", [rect((44, 44), (-10, -8), (1, 1)), image(G + "red_dot.svg")], active=False),
    ])


def stage_list(i):
    return node("List%d" % i, [
        rect((600, 0)), image(A + "list_well.svg", sliced=24), {"type": "RectMask2D"},
        {"type": "VerticalLayoutGroup", "padding": [10, 10, 20, 20], "spacing": STAGE_GAP,
         "childAlignment": "UpperCenter", "childControlWidth": True, "childControlHeight": False,
         "childForceExpandWidth": True, "childForceExpandHeight": False},
    ], active=False)


def stage_template():
    return node("StageTemplate", [
        rect((580, STAGE_H)), image(A + "stage_locked.svg", raycast=True, sliced=26),
        {"type": "Button", "pressedScale": 0.97},
        {"type": "AchieveBtn", "icon": "@./Icon", "nameText": "@./Name",
         "descriptionText": "@./Description", "rewardCount": "@./Reward", "btnBg": "@.",
         "receivedObj": "@./Received"},
    ], [
        node("Icon", [rect((76, 76), (52, 2), (0, 0.5)), image(A + "reward_coin.svg", raycast=True),
                      {"type": "Button", "pressedScale": 1.0}]),
        label("Name", (300, 40), (100, 18), 28, anchor=(0, 0.5), pivot=(0, 0.5), align="MiddleLeft"),
        label("Description", (330, 36), (100, -20), 28, color="#6E5A9A", anchor=(0, 0.5),
              pivot=(0, 0.5), align="MiddleLeft", min_size=16),
        label("Reward", (130, 50), (-16, 0), 30, color="#B86E00", anchor=(1, 0.5), pivot=(1, 0.5),
              align="MiddleRight"),
        node("Received", [rect((68, 68), (52, 2), (0, 0.5)), image(A + "received.svg")], active=False),
    ], active=False)


def boss_button(i):
    return node("Boss%d" % (i + 1), [
        rect((156, 150), (-240 + 160 * i, -18), (0.5, 0.5)), image(A + "boss_slot.svg", raycast=True, sliced=28),
        {"type": "Button", "pressedScale": 0.94},
        {"type": "BossInfoBtn", "time": "@./Time", "avator": "@./Avatar"},
    ], [
        node("Avatar", [rect((92, 92), (0, 18)), image(A + "boss1.svg")]),
        label("Time", (148, 34), (0, -50), 28, min_size=16),
    ], active=False)


def achieve_panel():
    sparks = [node("Spark%d" % k, [rect((40, 40)), image(A + "spark.svg")]) for k in range(8)]
    content = node("Content", [
        rect((0, 0), anchor=(0, 1), pivot=(0.5, 1), anchor_max=(1, 1)),
        {"type": "VerticalLayoutGroup", "padding": [10, 10, 8, 16], "spacing": 10,
         "childAlignment": "UpperCenter", "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
    ], [header(i) for i in range(11)] + [stage_list(0), stage_list(1)])
    view = node("View", [
        rect((0, -340), (0, -146), (0, 0), CENTRE, (1, 1)),
        {"type": "ScrollRect", "content": "@./Viewport/Content", "viewport": "@./Viewport",
         "horizontal": False},
    ], [node("Viewport", [stretch((-24, 0)), image(A + "list_well.svg", "#FFFFFF00", raycast=True),
                          {"type": "RectMask2D"}], [content])])
    bosses = node("Bosses", [rect((660, 210), (0, -100), TOP, (0.5, 1)),
                             image(A + "list_well.svg", sliced=24)], [
        label("Label", (600, 42), (0, -4), 28, "RecentBosses", anchor=TOP, pivot=(0.5, 1)),
        label("None", (600, 60), (0, -20), 28, "NoBossYet", color="#8A78B8"),
    ] + [boss_button(i) for i in range(4)])
    bubble = node("RewardTip", [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "pivot": [0.5, -0.35], "sizeDelta": [300, 100], "anchoredPosition": [0, 0]},
        image(A + "tip_bubble.svg", sliced=30)], [
        label("Label", (270, 62), (0, 8), 26, color="#FFFFFF", wrap=True, min_size=14)], active=False)
    comp = {"type": "AchievePanel",
            "achieveOpenBtns": ["@./View/Viewport/Content/Header%d" % (i + 1) for i in range(11)],
            "achieveBtnPanel": ["@./View/Viewport/Content/List0", "@./View/Viewport/Content/List1"],
            "achivementBtnPrefab": "@./StageTemplate", "rewardTip": "@./RewardTip",
            "rewardTipText": "@./RewardTip/Label",
            "bossBtns": ["@./Bosses/Boss%d" % (i + 1) for i in range(4)],
            "noBossTip": "@./Bosses/None",
            "receiveEffect": "@./ReceiveEffect", "bg": "@./Glow",
            "stageHeight": STAGE_H + STAGE_GAP, "listPadding": 40 - STAGE_GAP}
    root_rect = rect((0, -368), (0, -16), (0, 0), CENTRE, (1, 1))
    return window("AchievePanel", comp, [
        node("Background", [stretch(), image(G + "panel.svg", raycast=True, sliced=48)]),
        title("AchieveTitle", 480, -6),
        bosses,
        view,
        stage_template(),
        bubble,
        node("ReceiveEffect", [rect((10, 10)), {"type": "ReceiveEffect",
                                                "sparks": ["@./Spark%d" % k for k in range(8)],
                                                "radius": 110, "duration": 0.6}], sparks, active=False),
        node("Glow", [stretch((8, 8)), image(A + "header_glow.svg", sliced=30)], active=False),
    ], root_rect)


def boss_info_dialog():
    return window("BossInfoDialog", {"type": "BossInfoDialog", "closeBtn": "@./Panel/CloseBtn",
                                     "infoText": "@./Panel/Info", "avatar": "@./Panel/Avatar"}, [
        backdrop(),
        panel((600, 520), [
            title("BossInfoTitle"),
            node("Avatar", [rect((180, 180), (0, 50)), image(A + "boss1.svg")]),
            label("Info", (520, 130), (0, -130), 34, "BossKillInfo", wrap=True, min_size=20),
            close_button(),
        ]),
    ])


# ---- settings ----

def slider(name, pos, value=1.0):
    return node(name, [rect((340, 88), pos), {"type": "Slider", "fillRect": "@./FillArea/Fill",
                                             "handleRect": "@./HandleArea/Handle",
                                             "targetGraphic": "@./HandleArea/Handle", "value": value}], [
        node("Track", [rect((0, 34), (0, 0), (0, 0.5), CENTRE, (1, 0.5)),
                       image(A + "slider_track.svg", raycast=True, sliced=16)]),
        node("FillArea", [rect((-16, 30), (0, 0), (0, 0.5), CENTRE, (1, 0.5))], [
            node("Fill", [rect((16, 0), (0, 0), (0, 0), CENTRE, (0.5, 1)),
                          image(A + "slider_fill.svg", sliced=14)])]),
        node("HandleArea", [stretch((-64, 0))], [
            node("Handle", [rect((72, 72)), image(A + "slider_handle.svg", raycast=True)])]),
    ])


def setting_row(name, y, icon, key, control):
    return node(name, [rect((560, 100), (0, y))], [
        node("Icon", [rect((72, 72), (-244, 0)), image(A + icon)]),
        label("Label", (150, 60), (-124, 0), 30, key, align="MiddleLeft"),
        control,
    ])


def set_dialog():
    language = node("Language", [rect((560, 100), (0, 30))], [
        node("Icon", [rect((72, 72), (-244, 0)), image(A + "icon_language.svg")]),
        node("Left", [rect((92, 92), (-128, 0)), image(A + "arrow_left.svg", raycast=True),
                      {"type": "Button", "pressedScale": 0.9}]),
        node("Pill", [rect((260, 80), (48, 0)), image(G + "pill.svg", sliced=30)], [
            label("Value", (240, 60), (0, 2), 32, color="#FFFFFF")]),
        node("Right", [rect((92, 92), (224, 0)), image(A + "arrow_right.svg", raycast=True),
                       {"type": "Button", "pressedScale": 0.9}]),
    ])
    comp = {"type": "SetDialog", "closeBtn": "@./Panel/CloseBtn", "slider": "@./Panel/Music/Slider",
            "slider1": "@./Panel/Sound/Slider", "languageText": "@./Panel/Language/Pill/Value",
            "leftBtn": "@./Panel/Language/Left", "rightBtn": "@./Panel/Language/Right",
            "policyBtn": "@./Panel/PolicyBtn", "moreGameBtn": "@./Panel/MoreGameBtn",
            "genderBtn": "@./Panel/GenderBtn"}
    return window("SetDialog", comp, [
        backdrop(),
        panel((640, 880), [
            title("SetTitle"),
            setting_row("Music", 270, "icon_music.svg", "SetMusic", slider("Slider", (110, 0))),
            setting_row("Sound", 150, "icon_sound.svg", "SetSound", slider("Slider", (110, 0))),
            language,
            button("PolicyBtn", (460, 100), (0, -110), G + "button_orange.svg", "SetPrivacy", 30),
            button("GenderBtn", (460, 100), (0, -225), G + "button_green.svg", "SetGender", 30),
            button("MoreGameBtn", (460, 100), (0, -340), G + "button_green.svg", "SetMoreGames", 30),
            close_button(),
        ]),
    ])


def consent_children():
    # The view of a player who has consented covers the panel: its text where the consent
    # buttons are, and the close button in the corner.
    agreed = node("Ga", [stretch()], [
        label("Text", (520, 110), (0, -220), 30, "PrivacyAccepted", wrap=True),
        close_button(),
    ], active=False)
    return [
        title("PrivacyTitle"),
        node("Shield", [rect((140, 140), (0, 200)), image(A + "icon_privacy.svg")]),
        label("Text", (540, 220), (0, 20), 30, "PrivacyText", wrap=True, min_size=18),
        button("PolicyBtn", (420, 92), (0, -130), G + "button_orange.svg", "SetPrivacy", 28),
        button("Ga1", (250, 100), (135, -250), G + "button_green.svg", "PrivacyAgree", 32),
        button("Ga2", (250, 100), (-135, -250), G + "button_orange.svg", "PrivacyDisagree", 32),
        agreed,
    ]


def privacy_dialog(name, component):
    return window(name, component, [backdrop(), panel((620, 700), consent_children())])


def think_dialog():
    return window("ThinkDialog", {"type": "ThinkDialog", "exitBtn": "@./Panel/QuitBtn",
                                  "thinkBtn": "@./Panel/ThinkBtn"}, [
        backdrop(),
        panel((600, 560), [
            title("ThinkTitle"),
            node("Face", [rect((130, 130), (0, 120)), image(A + "icon_think.svg")]),
            label("Text", (520, 140), (0, -40), 30, "ThinkText", wrap=True),
            button("ThinkBtn", (250, 100), (130, -190), G + "button_green.svg", "ThinkAgain", 30),
            button("QuitBtn", (250, 100), (-130, -190), G + "button_orange.svg", "ThinkQuit", 30),
        ]),
    ])


def sex_button(name, x, sex, key):
    return node(name, [rect((180, 240), (x, -40)), image(A + "boss_slot.svg", raycast=True, sliced=28),
                       {"type": "Button", "pressedScale": 0.94}], [
        node("Icon", [rect((130, 130), (0, 30)), image(A + "sex%d.svg" % sex)]),
        label("Label", (174, 50), (0, -82), 28, key),
    ])


def casting_dialog():
    return window("CastingDialog", {"type": "CastingDialog", "manBtn": "@./Panel/Man",
                                    "womanBtn": "@./Panel/Woman", "neutralBtn": "@./Panel/Neutral"}, [
        backdrop(),
        panel((640, 500), [
            title("CastingTitle"),
            label("Text", (560, 70), (0, 150), 30, "CastingText", wrap=True),
            sex_button("Man", -200, 1, "Sex1"),
            sex_button("Woman", 0, 2, "Sex2"),
            sex_button("Neutral", 200, 0, "Sex0"),
        ]),
    ])


def cofirm_dialog():
    icons = [node("Sex%d" % s, [rect((170, 170), (0, 80)), image(A + "sex%d.svg" % s)], active=s == 0)
             for s in range(3)]
    return window("CofirmDialog", {"type": "CofirmDialog", "anewBtn": "@./Panel/AnewBtn",
                                   "affirmBtn": "@./Panel/AffirmBtn", "sexText": "@./Panel/Choice",
                                   "sexIcons": ["@./Panel/Sex%d" % s for s in range(3)]}, [
        backdrop(),
        panel((600, 600), [title("CofirmTitle")] + icons + [
            label("Choice", (500, 60), (0, -40), 36, "Sex0"),
            label("Text", (520, 60), (0, -105), 28, "CofirmText", wrap=True),
            button("AffirmBtn", (250, 100), (130, -210), G + "button_green.svg", "CofirmAffirm", 30),
            button("AnewBtn", (250, 100), (-130, -210), G + "button_orange.svg", "CofirmAnew", 30),
        ]),
    ])


# ---- terms ----

LANGS = ["Chinese", "English", "ChineseTran", "Japanese", "Russian", "Portuguese"]

TERMS = [
    ("AchieveTitle", "成就", "Achievements", "成就", "実績", "Достижения", "Conquistas"),
    ("RecentBosses", "最近赶跑的头目", "Bosses chased away", "最近趕跑的頭目", "追い払ったボス",
     "Прогнанные боссы", "Chefões espantados"),
    ("NoBossYet", "还没有赶跑头目", "No boss chased away yet", "還沒有趕跑頭目", "まだボスを追い払っていない",
     "Боссов пока нет", "Nenhum chefão ainda"),
    ("BossInfoTitle", "头目", "Boss", "頭目", "ボス", "Босс", "Chefão"),
    ("SetTitle", "设置", "Settings", "設定", "設定", "Настройки", "Ajustes"),
    ("SetMusic", "音乐", "Music", "音樂", "音楽", "Музыка", "Música"),
    ("SetSound", "音效", "Sounds", "音效", "効果音", "Звуки", "Sons"),
    ("SetPrivacy", "隐私政策", "Privacy policy", "隱私政策", "プライバシーポリシー", "Конфиденциальность",
     "Privacidade"),
    ("SetMoreGames", "更多游戏", "More games", "更多遊戲", "ほかのゲーム", "Другие игры", "Mais jogos"),
    ("SetGender", "选择性别", "Choose gender", "選擇性別", "性別をえらぶ", "Выбрать пол", "Escolher gênero"),
    ("PrivacyTitle", "隐私", "Privacy", "隱私", "プライバシー", "Приватность", "Privacidade"),
    ("PrivacyText", "游戏进度只保存在这台设备上。请阅读并同意我们的隐私政策后开始游戏。",
     "Your game is saved on this device only. Please read and accept our privacy policy to play.",
     "遊戲進度只保存在這台裝置上。請閱讀並同意我們的隱私政策後開始遊戲。",
     "ゲームの記録はこの端末だけに保存されます。プライバシーポリシーを読んで同意してください。",
     "Игра хранится только на этом устройстве. Прочитайте и примите политику конфиденциальности.",
     "O jogo fica salvo só neste aparelho. Leia e aceite nossa política de privacidade para jogar."),
    ("PrivacyAgree", "同意", "Agree", "同意", "同意する", "Принять", "Aceitar"),
    ("PrivacyDisagree", "不同意", "Disagree", "不同意", "同意しない", "Отказаться", "Recusar"),
    ("PrivacyAccepted", "你已同意隐私政策，谢谢！", "You accepted the privacy policy. Thank you!",
     "你已同意隱私政策，謝謝！", "プライバシーポリシーに同意済みです。ありがとう！",
     "Вы приняли политику. Спасибо!", "Você aceitou a política. Obrigado!"),
    ("ThinkTitle", "再想想？", "Think again?", "再想想？", "もう一度考える？", "Подумаете ещё?", "Pense de novo?"),
    ("ThinkText", "需要同意隐私政策才能进行游戏。", "You need to accept the privacy policy to play.",
     "需要同意隱私政策才能進行遊戲。", "遊ぶにはプライバシーポリシーへの同意が必要です。",
     "Чтобы играть, примите политику конфиденциальности.",
     "Para jogar, aceite a política de privacidade."),
    ("ThinkAgain", "再看看", "Read again", "再看看", "もう一度読む", "Прочитать", "Ler de novo"),
    ("ThinkQuit", "退出游戏", "Quit game", "退出遊戲", "ゲームをやめる", "Выйти", "Sair do jogo"),
    ("CastingTitle", "性别", "Gender", "性別", "性別", "Пол", "Gênero"),
    ("CastingText", "你是？", "Which one are you?", "你是？", "あなたは？", "Кто вы?", "Quem é você?"),
    ("Sex0", "中性", "Neutral", "中性", "ニュートラル", "Не указан", "Neutro"),
    ("Sex1", "男", "Man", "男", "男性", "Мужчина", "Homem"),
    ("Sex2", "女", "Woman", "女", "女性", "Женщина", "Mulher"),
    ("CofirmTitle", "确认", "Confirm", "確認", "確認", "Подтвердите", "Confirmar"),
    ("CofirmText", "确定是这个吗？", "Is this right?", "確定是這個嗎？", "これでいい？", "Всё верно?",
     "Está certo?"),
    ("CofirmAffirm", "确定", "Confirm", "確定", "決定", "Да", "Confirmar"),
    ("CofirmAnew", "重新选择", "Choose again", "重新選擇", "えらびなおす", "Изменить", "Mudar"),
]


def header_names():
    with open(os.path.join(ROOT, "assets", "config", "GameConfig.json"), encoding="utf-8") as f:
        table = json.load(f)["achieveTable"]
    records = table.values() if isinstance(table, dict) else table
    rows = []
    for r in sorted(records, key=lambda r: r["id"]):
        # The records carry no Portuguese name: the first stage's name without its numeral.
        pt = r["achieveNames_pt"][0].rsplit(" ", 1)[0]
        rows.append(("AchieveName%d" % r["id"], r["name"], r["name_en"], r["name_tran"],
                     r["name_ja"], r["name_ru"], pt))
    return rows


def write_terms():
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["Key"] + LANGS)
    for row in TERMS + header_names():
        w.writerow(row)
    with open(os.path.join(ROOT, "assets", "ui", "achieve_terms.csv"), "w", encoding="utf-8",
              newline="") as f:
        f.write(out.getvalue())


def main():
    write_window("AchievePanel", achieve_panel())
    write_window("BossInfoDialog", boss_info_dialog())
    write_window("SetDialog", set_dialog())
    write_window("PrivacyDialog", privacy_dialog("PrivacyDialog", {
        "type": "PrivacyDialog", "closeBtn": "@./Panel/Ga/CloseBtn", "Ga": "@./Panel/Ga",
        "Ga1": "@./Panel/Ga1", "Ga2": "@./Panel/Ga2", "policyBtn": "@./Panel/PolicyBtn"}))
    # No window type opens the second consent form: its template lives beside the windows.
    write_window("Privacylog", privacy_dialog("Privacylog", {
        "type": "Privacylog", "closeBtn": "@./Panel/Ga/CloseBtn", "Ga": "@./Panel/Ga",
        "Ga1": "@./Panel/Ga1", "Ga2": "@./Panel/Ga2", "policyBtn": "@./Panel/PolicyBtn"}), DIALOGS)
    write_window("ThinkDialog", think_dialog())
    write_window("CastingDialog", casting_dialog())
    write_window("CofirmDialog", cofirm_dialog())
    write_terms()


if __name__ == "__main__":
    main()
