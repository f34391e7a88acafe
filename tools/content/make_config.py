#!/usr/bin/env python3
"""Writes the game's configuration documents (assets/config/GameConfig.json and SdkConfig.json)
and its localization table (assets/i18n/terms.csv) from the tables below and texts.py.

Deterministic: the same sources give byte-identical files. Run it after changing a value or a
text, then run `game simulate` (tools/balance/README.md) to see what the change does to the
pacing.
Python 3 standard library only.
"""

import csv
import io
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import texts  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUFFIX = {  # field suffix per language, for the six-field texts
    "name": ("", "_en", "_tran", "_ja", "_ru", "_pt"),
    "continentName": ("_cn", "", "_tran", "_ja", "_ru", "_pt"),
}


def nice(x):
    """Rounds to two significant digits, so prices and requirements read well."""
    if x < 100:
        return int(round(x))
    e = 10 ** (int(math.floor(math.log10(x))) - 1)
    return int(round(x / e) * e)


def six(field, values, suffixes=SUFFIX["name"]):
    return {field + s: v for s, v in zip(suffixes, values)}


def fmt(values, **kw):
    return tuple(v.format(**kw) if kw else v for v in values)


def sub(values, **kw):
    """Fills {key} markers but leaves {0} for the run-time formatting."""
    out = []
    for v in values:
        for k, x in kw.items():
            v = v.replace("{" + k + "}", str(x))
        out.append(v)
    return tuple(out)


# ---------------------------------------------------------------------------------------------
# Global constants
GLOBAL = {
    "killSonPercent": 0.1,
    "unlockBattleSpeed": 0,  # the campaign opens at the first start; the tutorial leads to it
    "critRate": 0.05,
    "critDamage": 2.0,
    "levelRewardDeadSonCountRate": 0.3,
    "shareGetSonCount": 20000,
    "adAddSpawnSpeedMul": 2,
    "buyDoubleSonNeedCoin": 100,
    "initSonCount": 100,
    "rewardPeopleCounts": [10000, 1000000, 100000000, 10000000000, 1000000000000],
    "rewardPeoplePrice": [20, 60, 150, 300, 600],
    "rewardPeopleHideAdBtnCount": 200000,
    "rewardPeopleLimitCount": 1000000000000,
    "isShield": False,
}

# ---------------------------------------------------------------------------------------------
# Roles 101 to 111: first tease cost, cost growth per tease, production per tease point, the
# level whose reward brings her, coin price (0 = sold for money), and the double model's unlock.
ROLE_COST_STEP = 16
ROLE_SPEED_STEP = 10
ROLE_TEASE_GROWTH = 1.18
ROLE_UNLOCK_LEVEL = [1, 4, 8, 12, 17, 22, 27, 33, 39, 45, 50]
ROLE_BASE_COST = [20 * ROLE_COST_STEP ** i for i in range(10)] + [0]
ROLE_SPEED = [ROLE_SPEED_STEP ** i for i in range(10)] + [1]
ROLE_GROWTH = [ROLE_TEASE_GROWTH] * 10 + [1.0]
ROLE_COIN_PRICE = [30, 150, 400, 900, 1800, 3500, 6000, 10000, 0, 0, 0]
ROLE_MONEY_PRICE = [0, 0, 0, 0, 0, 0, 0, 0, 2.99, 3.99, 0]
# (doubleUnlockType, doubleUnlockCount): 1 ads, 2 coins, 3 purchase.
ROLE_DOUBLE = [(1, 3), (1, 3), (1, 4), (1, 4), (2, 2000), (2, 4000), (2, 8000), (2, 15000), (3, 2.99), (3, 3.99), (1, 1)]

# ---------------------------------------------------------------------------------------------
# Levels: what each continent needs and gives.
LEVEL_FIRST = 60
SPEED_REWARD_PAYBACK = 20000
# From level, growth factor. The last two bands were raised (1.9 and 1.48 before) when the
# simulated player of the real rules reached level 50 on day 8 of the default schedule; they
# put it on day 16.
LEVEL_GROWTH = [(1, 2.5), (5, 2.45), (12, 2.15), (25, 2.0), (38, 1.6)]


def level_need(level):
    need = LEVEL_FIRST
    for n in range(2, level + 1):
        factor = [g for start, g in LEVEL_GROWTH if n >= start][-1]
        need *= factor
    return need


def level_speed_reward(level):
    # A small permanent boost: the level's cost pays back in about SPEED_REWARD_PAYBACK seconds.
    # The field is a 32-bit integer; late levels give the largest value it holds, rounded.
    return max(1, min(nice(level_need(level) / SPEED_REWARD_PAYBACK), 2_000_000_000))


def level_coin_reward(level):
    return nice(15 + 6 * level + 0.4 * level * level)


# ---------------------------------------------------------------------------------------------
# Skills 1 to 6: (unlock level, base coin price, cooldown, refresh coins, duration(level),
# multiple(level) or None).
SKILL_LEVELS = 10
SKILLS = [
    (3, 40, 60, 20, lambda l: 10 + l, lambda l: [round(2 + 0.4 * (l - 1), 2)]),
    (6, 60, 50, 20, lambda l: 15, lambda l: [round(0.5 + 0.25 * (l - 1), 2)]),
    (9, 90, 50, 25, lambda l: 15, lambda l: [round(0.1 + 0.03 * (l - 1), 2), round(0.5 + 0.2 * (l - 1), 2)]),
    (13, 130, 90, 30, lambda l: 20 + 2 * l, lambda l: [round(2 + 0.25 * (l - 1), 2)]),
    (18, 200, 120, 0, lambda l: 15, None),
    (24, 300, 150, 0, lambda l: 1, None),
]
SKILL_PRICE_GROWTH = 1.45

# ---------------------------------------------------------------------------------------------
# Shop chains. Houses (chain 1): (unlock taps, coin price, taps give, roles' production factor).
HOUSE_ITEMS = [(0, 0, 1, 1.0), (60, 40, 2, 1.25), (500, 300, 5, 1.6), (2500, 1500, 12, 2.0)]
# Stun batteries (chain 2): (coin price, charges held).
FLASH_ITEMS = [(50, 2), (400, 3), (2500, 4), (12000, 5)]
# Role gifts (chains 3 to 12 for roles 101 to 110): (tease value needed, production factor,
# price in teases' worth of sons at that value).
ROLE_ITEMS = [(10, 1.5, 4), (25, 2, 4), (40, 3, 4), (60, 4, 4), (80, 6, 4)]
ROLE_ITEM_MAX_SON_PRICE = 2_000_000_000
ROLE_ITEM_COIN_BASE = 25
ROLE_ITEM_COIN_GROWTH = 1.7

# ---------------------------------------------------------------------------------------------
# Achievements, by AchieveType: (counts, rewardType, rewardCounts).
ACHIEVEMENTS = [
    ([10, 100, 1000, 10**4, 10**5, 10**6, 10**7, 10**8, 10**9, 10**10], 1, [0.05] * 10),
    ([10**3, 10**4, 10**5, 10**6, 10**7, 10**8, 10**9, 10**10, 10**11, 10**12], 0,
     [20, 40, 60, 100, 150, 220, 300, 400, 550, 750]),
    ([100, 500, 2000, 5000, 10000, 20000, 50000], 0, [20, 50, 100, 200, 350, 600, 1000]),
    (list(range(101, 112)), 0, [20, 40, 60, 90, 130, 180, 250, 330, 430, 550, 700]),
    ([c * 1000 + len(ROLE_ITEMS) for c in range(3, 13)], 3, [0.1] * 10),
    ([1, 5, 20, 50, 100, 200, 500], 0, [20, 50, 100, 200, 350, 600, 1000]),
    ([1, 5, 10, 20, 30, 40, 50], 1, [0.05, 0.05, 0.1, 0.1, 0.15, 0.15, 0.2]),
    ([3, 5, 8, 10, 12], 3, [0.05] * 5),
    ([1, 2, 3, 4, 5], 2, [0.1] * 5),
    ([20, 40, 60, 80, 100], 0, [20, 40, 70, 100, 150]),
    ([1, 3, 5, 7, 10], 3, [0.05] * 5),
]

BOSS = {
    "bossTypeDamages": [1.0, 1.5, 2.0],
    "bossAppearInterval": 240,
    # Most bosses alive at once per band of ten levels (entry 0 is unused).
    "perTenLevelAppearMaxBossCounts": [1, 1, 1, 2, 2, 3],
    "baseHp": 15,
    "bossAttFactor": 0.01,
    "normalAtt": 1,
    "electricAtt": 1000,
    "rewardFactorRange": [8.0, 15.0],
}

# Coin packs for money, then the ad reward as the last entry.
COIN_PACKS = [(120, 0.99), (650, 4.99), (1400, 9.99), (3000, 19.99), (8000, 49.99)]
AD_COINS = 25

# Gift packs: (productName, levelCondition, people, flash, coin, price, original price).
GIFTS = [
    ("starter_pack", 2, 5000, 3, 300, "$1.99", "$5.99"),
    ("explorer_pack", 10, 5000000, 5, 1200, "$4.99", "$14.99"),
    ("champion_pack", 25, 2000000000, 10, 3500, "$9.99", "$29.99"),
]

# ---------------------------------------------------------------------------------------------
# The tutorial. (key, trigger, over-event, arrowPos, arrowType, arrowDir, offset, describePos,
# condition, quitJumpToGuideId). Guide 1 runs two ways: normally the story ends inside the first
# house (step 2 jumps to 5), in restricted mode the town's tap button is used instead (steps 3
# and 4, and step 4 jumps to 7).
GUIDES = [
    (1001, "FirstLoginGame", "Click", "", 0, 0, [0, 0], 1, "", 0),
    (1002, "Auto", "Click", "", 0, 0, [0, 0], 1, "isDebugToRoom", 0),
    (1003, "Auto", "ClickBathRoom", "BathRoom", 1, 0, [0, 80], 0, "", 1003),
    (1004, "ClickHouseFifteen", "Click", "", 0, 0, [0, 0], 1, "IsDebug", 1007),
    (1005, "Auto", "ClickBathRoom", "OneHouseBtn", 1, 0, [0, 0], 0, "", 1005),
    (1006, "ClickHouseFifteen", "ClickBackSceneBtn", "BackSceneBtn", 1, 0, [0, 80], 1, "", 1007),
    (1007, "Auto", "OpenBattlePanel", "BattleToggle", 2, 0, [0, 80], 0, "", 1007),
    (1008, "Auto", "AttackMap", "MapDownPosition", 1, 0, [0, 0], 1, "", 1007),
    (1009, "PassOneLevel", "ReceiveReward", "GetRewardBtn", 1, 0, [0, 60], 1, "", 1009),
    (1010, "Auto", "GetFirstGirl", "FigureBtn", 2, 0, [0, 80], 0, "", 1010),
    (1011, "Auto", "TeaseGirl", "GirlPos", 1, 0, [0, 0], 0, "", 1010),
    (1012, "Auto", "OpenSpawnPanel", "SpawnBtn", 2, 0, [0, 80], 0, "", 1013),
    (1013, "Auto", "BossDie", "BossPos", 1, 0, [0, 60], 1, "", 1013),
    (1014, "Auto", "ClickGuideDesc", "GuideDescText", 1, 0, [0, 80], 1, "", 1014),
    (1015, "Auto", "ClickFlashBtn", "", 0, 0, [0, 0], 1, "", 1014),
    (1016, "Auto", "Click", "", 0, 0, [0, 0], 1, "", 1016),
    (2001, "PassThreeLevel", "OpenShopPanel", "ShopBtn", 2, 0, [0, 80], 0, "OwnerSkill1", 0),
    (2002, "Auto", "ClickSkill1Btn", "Skill1Btn", 1, 0, [0, 0], 0, "OwnerSkill1", 0),
    (2003, "Auto", "Click", "", 0, 0, [0, 0], 1, "", 0),
    (3001, "TeaseFiftyValue", "OpenShopPanel", "ShopBtn", 2, 0, [0, 80], 0, "OwnerFirstRoleItem", 0),
    (3002, "Auto", "ClickProp1Btn", "PropBtn", 1, 0, [0, 0], 0, "OwnerFirstRoleItem", 0),
    # Guides 4 and 5 wait for milestones that the game does not report yet ("PassTwoLevel",
    # "UnlockSecondRole"); they are written so that reporting those triggers is all they need.
    (4001, "PassTwoLevel", "Click", "", 0, 0, [0, 0], 1, "", 0),
    (5001, "UnlockSecondRole", "Click", "", 0, 0, [0, 0], 1, "", 0),
    (6001, "PassLastLevel", "Click", "", 0, 0, [0, 0], 1, "", 0),
    (6002, "Auto", "Click", "", 0, 0, [0, 0], 1, "", 0),
]

GUIDE_SUFFIX = ("", "_en", "_tran", "_ja", "_ru", "_pt")


def levels():
    out = []
    role_by_level = {lvl: 101 + i for i, lvl in enumerate(ROLE_UNLOCK_LEVEL)}
    for n in range(1, 51):
        entry = {"levelId": n}
        entry.update(six("continentName", texts.CONTINENTS[n - 1], SUFFIX["continentName"]))
        entry["needSonCount"] = nice(level_need(n))
        entry["coinReward"] = level_coin_reward(n)
        entry["speedReward"] = level_speed_reward(n)
        entry["roleReward"] = role_by_level.get(n, 0)
        out.append(entry)
    return out


def roles():
    table, music = {}, {}
    for i in range(11):
        rid = 101 + i
        name, name2 = texts.ROLE_NAMES[i]
        coin = ROLE_COIN_PRICE[i]
        dtype, dcount = ROLE_DOUBLE[i]
        table[str(rid)] = {
            "id": rid,
            "needSonCounts": [float(nice(ROLE_BASE_COST[i])) if ROLE_BASE_COST[i] else 0.0, ROLE_GROWTH[i]],
            "needSonSpeed": float(nice(ROLE_SPEED[i])),
            "hNeedLikeCount": 20.0,
            "needLastRoleLikeCount": 10.0,
            "UnlockType": coin,
            "UnlockCount": ROLE_MONEY_PRICE[i],
            "womanName": name,
            "woman2Name": name2,
            "unlockLevelId": ROLE_UNLOCK_LEVEL[i],
            "bgName": "rolebg%d" % rid,
            "doubleNeedlikeCount": 30,
            "doubleUnlockType": dtype,
            "doubleUnlockCount": float(dcount),
        }
        # Clip names under "Music/" (the sound tool writes voice<id>common and voice<id>special).
        music[name] = {"name": name, "common": "voice%dcommon" % rid, "special": "voice%dspecial" % rid}
    return table, music


def skills():
    out = {}
    for n, (unlock, price, cd, refresh, duration, multiple) in enumerate(SKILLS, start=1):
        names, desc = texts.SKILLS[n - 1]
        for lvl in range(1, SKILL_LEVELS + 1):
            entry = {"id": n}
            entry.update(six("name", names))
            entry["price"] = nice(price * SKILL_PRICE_GROWTH ** (lvl - 1))
            entry["payType"] = 0
            entry["maxCount"] = SKILL_LEVELS
            entry.update(six("description", desc))
            entry.update(six("unlockTip", fmt(texts.SKILL_UNLOCK, n=unlock)))
            entry["unLockLevel"] = unlock
            entry["cd"] = cd
            if multiple:
                entry["multiple"] = multiple(lvl)
            entry["refreshCoin"] = refresh
            entry["duration"] = float(duration(lvl))
            out[str(n * 1000 + lvl)] = entry
    return out


def item(item_id, names, price, pay, count, desc, tip, unlock_type, unlock_count, effect):
    entry = {"id": item_id}
    entry.update(six("name", names))
    entry.update({"price": price, "payType": pay, "maxCount": count})
    entry.update(six("description", desc))
    entry.update(six("unlockTip", tip))
    entry.update({"unlockType": unlock_type, "unlcokCount": unlock_count, "effect": effect})
    return entry


def enhancements(role_table):
    out = {}
    for k, (taps, price, click, mul) in enumerate(HOUSE_ITEMS, start=1):
        names, desc = texts.HOUSES[k - 1]
        unlock_type = -1 if k == 1 else 0
        out[str(1000 + k)] = item(1000 + k, names, price, 0, len(HOUSE_ITEMS), desc,
                                  fmt(texts.HOUSE_UNLOCK, n=taps), unlock_type, taps, [float(click), mul])
    for k, (price, held) in enumerate(FLASH_ITEMS, start=1):
        names, desc = texts.FLASH_ITEM
        out[str(2000 + k)] = item(2000 + k, names, price, 0, len(FLASH_ITEMS), fmt(desc, n=held),
                                  texts.FLASH_UNLOCK, -1, 0, [float(held)])
    for c in range(3, 13):
        rid = 101 + c - 3
        cfg = role_table[str(rid)]
        base, growth = cfg["needSonCounts"]
        for k, (value, mul, teases) in enumerate(ROLE_ITEMS, start=1):
            # Priced in sons while that fits the 32-bit price field, in coins beyond.
            price, pay = nice(base * growth ** value * teases), 1
            if price > ROLE_ITEM_MAX_SON_PRICE:
                price, pay = nice(ROLE_ITEM_COIN_BASE * (rid - 100) * ROLE_ITEM_COIN_GROWTH ** (k - 1)), 0
            m = ("%g" % mul)
            out[str(c * 1000 + k)] = item(
                c * 1000 + k, texts.ROLE_ITEMS[k - 1], price, pay, len(ROLE_ITEMS),
                sub(texts.ROLE_ITEM_DESC, m=m), sub(texts.ROLE_ITEM_UNLOCK, n=value), rid, value, [float(mul)])
    return out


def achievements():
    out = {}
    for i, (counts, reward_type, rewards) in enumerate(ACHIEVEMENTS):
        names, desc = texts.ACHIEVEMENTS[i]
        numerals = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI"]
        entry = {"id": i + 1}
        for field, v in zip(("name", "name_en", "name_tran", "name_ja", "name_ru"), names[:5]):
            entry[field] = v
        for lang, suffix in zip(range(6), GUIDE_SUFFIX):
            entry["achieveNames" + suffix] = ["%s %s" % (names[lang], numerals[s]) for s in range(len(counts))]
        entry.update(six("description", desc))
        entry["counts"] = counts
        entry["rewardType"] = reward_type
        entry["rewardCounts"] = [float(r) for r in rewards]
        out[str(i + 1)] = entry
    return out


def guides():
    out = {}
    for key, trigger, over, pos, arrow, direction, offset, dpos, cond, quit_to in GUIDES:
        entry = {"guideId": key}
        entry.update(six("describe", texts.GUIDE_TEXTS[key], GUIDE_SUFFIX))
        entry.update({"describePos": dpos, "arrowType": arrow, "offeset": offset, "arrowDir": direction,
                      "arrowPos": pos, "condition": cond, "triggerEvent": trigger, "overEvent": over,
                      "quitJumpToGuideId": quit_to})
        out[str(key)] = entry
    return out


def coins():
    out = {}
    for i, (count, price) in enumerate(COIN_PACKS):
        out[str(i)] = {"id": i, "payType": 2, "count": count, "productName": "coin_pack_%d" % (i + 1), "price": price}
    n = len(COIN_PACKS)
    out[str(n)] = {"id": n, "payType": 3, "count": AD_COINS, "productName": "", "price": 0.0}
    return out


def gifts():
    out = {}
    for i, (product, level, people, flash, coin, price, orig) in enumerate(GIFTS, start=1):
        out[str(i)] = {"id": i, "productName": product, "title": list(texts.GIFTS[i - 1]), "orginPrice": orig,
                       "price": price, "people": people, "flash": flash, "coin": coin, "levelCondition": level}
    return out


def role_texts():
    out = []
    for i, t in enumerate(texts.ROLE_TEXTS):
        out.append({"id": i, "type": 0 if i < 9 else 1, "roleText": t[0], "roleText_en": t[1], "roleText_tran": t[2],
                    "roleText_ru": t[4], "roleText_ja": t[3], "roleText_pt": t[5]})
    return out


def game_config():
    role_table, music = roles()
    return {
        "levelTable": levels(),
        "roleTextTable": role_texts(),
        "globalConfig": GLOBAL,
        "roleMusic": music,
        "role": role_table,
        "skillTable": skills(),
        "enhancementTable": enhancements(role_table),
        "coinTable": coins(),
        "guideTable": guides(),
        "giftTable": gifts(),
        "bossConfig": BOSS,
        "giftIds": [1, 2, 3],
        "achieveTable": achievements(),
    }


def sdk_config():
    products = ["coin_pack_%d" % (i + 1) for i in range(len(COIN_PACKS))] + [g[0] for g in GIFTS]
    products += ["role9", "role10"]
    products += ["doublerole%d" % (i + 1) for i in range(11) if ROLE_DOUBLE[i][0] == 3]
    return {
        "channel": "Oversea",
        "subChannel": "Google",
        "adPlatform": "Admob",
        "appId": "",
        "appKey": "",
        "rewardPlacementId": {"Admob": "desktop-rewarded", "Huawei": "desktop-rewarded", "CSJ": "desktop-rewarded"},
        "interstitialPlacementId": {"Admob": "desktop-interstitial", "Huawei": "desktop-interstitial",
                                    "CSJ": "desktop-interstitial"},
        "IAPProductIds": products,
        "isDebug": False,
        "shieldVersions": [],
    }


def terms_csv():
    buf = io.StringIO()
    writer = csv.writer(buf, lineterminator="\n")
    writer.writerow(("Key",) + texts.LANGS)
    for key, values in texts.TERMS.items():
        writer.writerow((key,) + tuple(values))
    return buf.getvalue()


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(argv):
    # --out DIR writes the files under DIR instead of assets/ (the content test compares them).
    out = ROOT / "assets"
    if len(argv) == 2 and argv[0] == "--out":
        out = pathlib.Path(argv[1])
    dump = lambda doc: json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    write(out / "config/GameConfig.json", dump(game_config()))
    write(out / "config/SdkConfig.json", dump(sdk_config()))
    write(out / "i18n/terms.csv", terms_csv())


if __name__ == "__main__":
    main(sys.argv[1:])
