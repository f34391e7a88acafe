#!/usr/bin/env python3
"""Estimates the game's pacing from assets/config/GameConfig.json.

A simulated player follows the game's rules for production, taps, attacks, level rewards, teases,
shop items, role unlocks, achievements, bosses and the offline reward, and plays a fixed
schedule: a first session, then SESSIONS_PER_DAY sessions of SESSION_MINUTES a day. It spends
greedily: it attacks when it can clear the level, teases a role or buys a son-priced item when
that pays back sooner than saving for the level would take, and spends coins on the cheapest
useful purchase. Skill buffs and paid packs are left out, so real players who use skills and
ads progress somewhat faster than this estimate.

Usage: tools/balance/simulate.py [path/to/GameConfig.json] [--days N] [--verbose]
Python 3 standard library only.
"""

import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

FIRST_SESSION_MINUTES = 30
SESSIONS_PER_DAY = 3
SESSION_MINUTES = 20
TAPS_PER_SECOND_EARLY = 3.0  # the first five minutes, while the tutorial asks for taps
TAPS_PER_SECOND = 0.5        # afterwards, on average
AD_SHARE_OF_LEVEL_REWARDS = 0.5  # how often the player doubles a level's coins with an ad
WATCHES_DOUBLE_MODEL_ADS = True
TUTORIAL_SECONDS_BEFORE_BATTLE = 75  # story, fifteen taps, walking to the battle


class Player:
    def __init__(self, cfg):
        self.cfg = cfg
        g = cfg["globalConfig"]
        self.g = g
        self.sons = float(g["initSonCount"])
        self.coins = 0
        self.level = 1 if g["unlockBattleSpeed"] <= 0 else 0
        self.level_damage = 0.0
        self.level_spent = 0.0
        self.level_reward_speed = 0.0
        self.achieve_speed = 0.0
        self.attack_mul = 0.0
        self.crit_mul = 0.0
        self.value = [-1] * 11
        self.speed_mul = [1.0] * 11
        self.double = [False] * 11
        self.base_speed_mul = 1.0
        self.click_add = 1
        self.clicks = 0
        self.owned = {1001}
        self.skill_level = {n: -2 for n in range(1, 7)}
        self.kills = 0
        self.achieve_stage = [0] * 11
        self.unlocked_roles = set()
        self.events = []
        self.play_time = 0.0  # seconds of active play
        self.clock = 0.0      # calendar seconds
        self.roles = [cfg["role"][str(101 + i)] for i in range(11)]
        self.items = {int(k): v for k, v in cfg["enhancementTable"].items()}

    # -- rules ------------------------------------------------------------------------------
    def role_speed(self, i):
        if self.value[i] < 1 or i == 10:
            return 0.0
        r = self.roles[i]
        s = self.speed_mul[i] * r["needSonSpeed"] * self.value[i]
        return s * (2 if self.double[i] else 1)

    def speed(self):
        roles = sum(self.role_speed(i) for i in range(10))
        return (self.level_reward_speed + roles * self.base_speed_mul) * (1 + self.achieve_speed)

    def tease_cost(self, i):
        if i == 10:
            return 0
        base, growth = self.roles[i]["needSonCounts"]
        return math.floor(base * growth ** self.value[i])

    def can_tease(self, i):
        if self.value[i] < 0:
            return False
        if i == 0 or self.value[i] >= 1:
            return True
        return self.value[i - 1] >= max(10, self.roles[i]["needLastRoleLikeCount"])

    def expected_hit(self):
        g = self.g
        crit = min(1.0, g["critRate"])
        return (1 + self.attack_mul) * (1 + crit * (g["critDamage"] + self.crit_mul - 1))

    def log(self, what):
        self.events.append((self.play_time, self.clock, what))

    def set_value(self, i, v):
        first = self.value[i] < 1 <= v
        self.value[i] = v
        if first:
            self.achieve(3, 101 + i, equal=True)

    # -- achievements ---------------------------------------------------------------------------
    def achieve(self, index, v, equal=False):
        a = self.cfg["achieveTable"][str(index + 1)]
        counts = a["counts"]
        stages = []
        if equal:
            if v in counts:
                stages = [counts.index(v)]
        else:
            while self.achieve_stage[index] < len(counts) and v >= counts[self.achieve_stage[index]]:
                stages.append(self.achieve_stage[index])
                self.achieve_stage[index] += 1
        for s in stages:
            r = a["rewardCounts"][s]
            kind = a["rewardType"]
            if kind == 0:
                self.coins += int(r)
            elif kind == 1:
                self.achieve_speed += r
            elif kind == 2:
                self.crit_mul += r
            elif kind == 3:
                self.attack_mul += r

    # -- actions --------------------------------------------------------------------------------
    def tap(self, n):
        for _ in range(n):
            self.clicks += 1
            self.sons += self.click_add
        self.achieve(2, self.clicks)

    def pass_level(self):
        lvl = self.level
        cfg = self.cfg["levelTable"][lvl - 1]
        self.log("level %d" % lvl)
        self.achieve(6, lvl)
        self.level += 1
        coins = cfg["coinReward"] * (1 + AD_SHARE_OF_LEVEL_REWARDS)
        self.coins += int(coins)
        self.sons += int(self.g["levelRewardDeadSonCountRate"] * self.level_spent)
        self.level_reward_speed += cfg["speedReward"]
        rid = cfg["roleReward"]
        if rid > 0 and self.value[rid % 100 - 1] < 0:
            self.value[rid % 100 - 1] = 0
            self.log("role %d (level)" % rid)
        for n in range(1, 7):
            if self.skill_level[n] == -2 and lvl >= self.cfg["skillTable"]["%d001" % n]["unLockLevel"]:
                self.skill_level[n] = 0
        self.level_damage = 0.0
        self.level_spent = 0.0

    def attack_until_passed(self):
        """Spends sons on the current level while they last; True when it was passed."""
        if self.level < 1 or self.level > 50 or self.play_time < TUTORIAL_SECONDS_BEFORE_BATTLE:
            return False
        need = self.cfg["levelTable"][self.level - 1]["needSonCount"]
        hit = self.expected_hit()
        p = self.g["killSonPercent"]
        remaining = need - self.level_damage
        cost_needed = remaining / hit
        # Each attack takes a share of the sons; a player taps until the level falls.
        if self.sons - cost_needed >= 1.0 / p:
            self.sons -= cost_needed
            self.level_spent += cost_needed
            self.level_damage = need
            self.pass_level()
            return True
        return False

    def spend_coins(self):
        bought = True
        while bought:
            bought = False
            options = []
            for iid, it in self.items.items():
                if iid in self.owned or it["payType"] != 0 or not self.item_unlocked(iid):
                    continue
                options.append((it["price"], "item", iid))
            for i in range(10):
                r = self.roles[i]
                if self.value[i] < 0 and r["UnlockType"] > 0 and (i == 0 or self.value[i - 1] >= 10):
                    options.append((r["UnlockType"], "role", i))
                if (self.value[i] >= r["doubleNeedlikeCount"] and not self.double[i]
                        and r["doubleUnlockType"] == 2):
                    options.append((int(r["doubleUnlockCount"]), "double", i))
            for n, lvl in self.skill_level.items():
                key = "%d" % (n * 1000 + lvl + 1)
                if lvl >= 0 and key in self.cfg["skillTable"]:
                    options.append((self.cfg["skillTable"][key]["price"], "skill", n))
            options.sort()
            if options and options[0][0] <= self.coins:
                price, kind, what = options[0]
                self.coins -= price
                if kind == "item":
                    self.buy_item(what)
                elif kind == "role":
                    self.value[what] = 0
                    self.log("role %d (coins)" % (101 + what))
                elif kind == "double":
                    self.double[what] = True
                else:
                    self.skill_level[what] += 1
                bought = True

    def item_unlocked(self, iid):
        it = self.items[iid]
        chain, pos = divmod(iid, 1000)
        if pos > 1 and iid - 1 not in self.owned:
            return False
        t = it["unlockType"]
        if t == -1:
            return True
        if t == 0:
            return self.clicks >= it["unlcokCount"]
        if t > 100:
            return self.value[t % 100 - 1] >= it["unlcokCount"]
        return False

    def buy_item(self, iid):
        it = self.items[iid]
        self.owned.add(iid)
        eff = it["effect"]
        if iid < 2000:
            self.base_speed_mul = eff[1]
            self.click_add = int(eff[0])
            self.log("house %d" % iid)
        elif iid >= 3000:
            self.speed_mul[it["unlockType"] % 100 - 1] = eff[0]
            if iid % 1000 == 1:
                self.log("first gift of role %d" % it["unlockType"])
        self.achieve(4, iid, equal=True)

    def spend_sons(self):
        for _ in range(200):
            if self.attack_until_passed():
                continue
            p = self.speed()
            need = 0.0
            if 1 <= self.level <= 50:
                need = (self.cfg["levelTable"][self.level - 1]["needSonCount"] - self.level_damage) / self.expected_hit()
            wait = (need - self.sons) / p if p > 0 else float("inf")
            best = None
            for i in range(10):
                if not self.can_tease(i):
                    continue
                gain = self.roles[i]["needSonSpeed"] * self.speed_mul[i] * self.base_speed_mul * (2 if self.double[i] else 1)
                cost = self.tease_cost(i)
                if self.value[i] == 0:
                    gain = self.roles[i]["needSonSpeed"] * self.speed_mul[i] * self.base_speed_mul
                option = (cost / gain, cost, "tease", i)
                best = option if best is None or option < best else best
            for iid, it in self.items.items():
                if iid in self.owned or it["payType"] != 1 or not self.item_unlocked(iid):
                    continue
                i = it["unlockType"] % 100 - 1
                gain = (it["effect"][0] - self.speed_mul[i]) * self.roles[i]["needSonSpeed"] * max(self.value[i], 1) * self.base_speed_mul
                if gain <= 0:
                    continue
                option = (it["price"] / gain, it["price"], "item", iid)
                best = option if best is None or option < best else best
            if best is None or best[1] > self.sons or (best[0] > wait and self.level <= 50 and p > 0):
                # Teasing is what the player does anyway once the campaign is over or stalls.
                if not (best and best[1] <= self.sons and (self.level > 50 or p == 0)):
                    return
            _, cost, kind, what = best
            self.sons -= cost
            if kind == "tease":
                self.set_value(what, self.value[what] + 1)
                if self.value[what] == 1 and what > 0:
                    self.log("first cheer of role %d" % (101 + what))
                r = self.roles[what]
                if (WATCHES_DOUBLE_MODEL_ADS and r["doubleUnlockType"] == 1
                        and self.value[what] >= r["doubleNeedlikeCount"]):
                    self.double[what] = True
            else:
                self.buy_item(what)
        # Role 111 is teased for free once role 110 has ten cheers and her level is passed.
        if self.value[9] >= 10 and self.level > self.roles[10]["unlockLevelId"] and self.value[10] < 1:
            self.set_value(10, 1)

    # -- time -----------------------------------------------------------------------------------
    def play(self, seconds, first=False):
        boss = self.cfg["bossConfig"]
        interval = boss["bossAppearInterval"]
        for s in range(int(seconds)):
            rate = TAPS_PER_SECOND_EARLY if self.play_time < 300 else TAPS_PER_SECOND
            taps = int((self.play_time + 1) * rate) - int(self.play_time * rate)
            self.tap(taps)
            self.sons += self.speed()
            self.achieve(0, int(self.speed()))
            self.achieve(1, int(self.sons))
            if self.play_time > 120 and int(self.play_time) % interval == 0:
                band = math.ceil(max(self.level - 1, 1) / 10)
                lo, hi = boss["rewardFactorRange"]
                self.coins += math.ceil(band * (lo + hi) / 2)
                self.sons *= 1 - 2 * boss["bossAttFactor"]
                self.kills += 1
                self.achieve(5, self.kills)
            self.spend_coins()
            self.spend_sons()
            self.play_time += 1
            self.clock += 1

    def away(self, seconds):
        if seconds >= 300:
            self.sons += self.speed() * min(seconds, 3600)
        self.clock += seconds


def fmt_time(play, clock):
    def hms(t):
        if t < 3600:
            return "%dm%02ds" % (t // 60, t % 60)
        return "%.1fh" % (t / 3600)
    day = int(clock // 86400) + 1
    return "play %s, day %d" % (hms(play), day)


def main(argv):
    path = ROOT / "assets/config/GameConfig.json"
    days = 60
    verbose = False
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--days":
            days = int(args.pop(0))
        elif a == "--verbose":
            verbose = True
        else:
            path = pathlib.Path(a)
    cfg = json.loads(path.read_text(encoding="utf-8"))
    p = Player(cfg)
    p.play(FIRST_SESSION_MINUTES * 60, first=True)
    day_len = 86400
    gap = day_len / SESSIONS_PER_DAY - SESSION_MINUTES * 60
    while p.clock < days * day_len and p.level <= 50:
        p.away(gap)
        p.play(SESSION_MINUTES * 60)
    wanted = ["level 1", "level 10", "level 20", "level 30", "level 40", "level 50"]
    print("Pacing of %s (%d-min first session, then %d x %d min a day, offline reward each session)"
          % (path.name, FIRST_SESSION_MINUTES, SESSIONS_PER_DAY, SESSION_MINUTES))
    for play, clock, what in p.events:
        if verbose or what in wanted or what.startswith("role") or what.startswith("first cheer") or what.startswith("house"):
            print("  %-28s %s" % (what, fmt_time(play, clock)))
    if p.level <= 50:
        print("  campaign not finished after %d days: at level %d" % (days, p.level))
    print("  final production %.3g/s, coins %d, role values %s" % (p.speed(), p.coins, p.value))


if __name__ == "__main__":
    main(sys.argv[1:])
