// Canonical JSON of the save graph.
#include "game/core/ArchiveJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Formats v with `precision` significant digits in the general format: fixed-point when the
// decimal exponent is above -5 and below the precision, otherwise d.dddE+XX; trailing zeros off.
// Digits are rounded half away from zero from the exact decimal value, as the platform does
// (1066361.125 gives 1066361.13 at 9 digits, where printf would round to even).
std::string FormatGeneral(float v, int precision) {
    // A float's exact decimal expansion has at most 112 significant digits.
    char buf[160];
    // A precision of 120 prints 121 significant digits, more than a float can have, so printf
    // drops nothing and the rounding is left to the code below.
    std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(v));
    std::string_view s(buf);
    std::string out;
    size_t i = 0;
    if (s[0] == '-') {
        out += '-';
        i = 1;
    }
    // Collects the digits without sign or point. The loop leaves i on the 'e', which is where the
    // exponent is read from next.
    std::string exact;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] != '.') {
            exact += s[i];
        }
    }
    int exponent = std::atoi(buf + i + 1);
    std::string digits = exact.substr(0, static_cast<size_t>(precision));
    // The digits are exact, so the first dropped one decides alone: 5 or more raises the
    // magnitude, whatever the sign. 1066361.125 at 9 digits keeps 106636112, drops a 5 and becomes
    // 106636113. Reading this index needs precision to stay below the 121 printed digits.
    if (exact[static_cast<size_t>(precision)] >= '5') {
        int k = precision - 1;
        while (k >= 0 && digits[static_cast<size_t>(k)] == '9') {
            digits[static_cast<size_t>(k--)] = '0';
        }
        // The digits were all nines, so the carry adds a leading 1 and moves the exponent up. The
        // float nearest 0.01 is 0.0099999997..., whose 7 digits 9999999 become 1000000 while the
        // exponent goes from -3 to -2, giving 0.01.
        if (k < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<size_t>(k)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    // The exponent is tested after rounding, so a carry can change the notation. At 7 digits,
    // 0.0001 (exponent -4) stays fixed-point, while 10000000 (exponent 7) becomes 1E+07.
    if (exponent > -5 && exponent < precision) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            // Trailing zeros were trimmed above, so those left of the decimal point have to be put
            // back: 1500 arrives as digits 15 with exponent 3 and needs two zeros.
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, intDigits);
                out += '.';
                out.append(digits, intDigits);
            }
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
    return out;
}

// Builds indented JSON text in out. Commas and line breaks are written by Key and Element, not by
// the value methods, so a caller must call Key before an object member and Element before an array
// item, then write exactly one value.
class Json {
public:
    std::string out;

    void Raw(std::string_view s) { out += s; }
    void Int(int64_t v) { out += std::to_string(v); }
    void Bool(bool v) { out += v ? "true" : "false"; }
    void Null() { out += "null"; }
    void Float(float v) {
        // JSON has no literals for NaN and the infinities, so they become quoted strings. This
        // also keeps them away from FormatFloat, which works on printed digits.
        if (std::isnan(v)) {
            out += "\"NaN\"";
        } else if (std::isinf(v)) {
            out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            out += ArchiveJson::FormatFloat(v);
        }
    }

    // UTF-8 in, ASCII out: every control character and every non-ASCII UTF-16 unit escaped.
    void String(std::string_view s) {
        out += '"';
        for (size_t i = 0; i < s.size();) {
            const uint8_t c = static_cast<uint8_t>(s[i]);
            // These defaults stand for a stray continuation byte or a sequence cut off by the end
            // of the string: one replacement character is written and one byte is skipped.
            uint32_t cp = 0xFFFD;
            size_t len = 1;
            if (c < 0x80) {
                cp = c;
            } else {
                len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                if (len > 1 && i + len <= s.size()) {
                    cp = c & (0x7F >> len);
                    for (size_t k = 1; k < len; ++k) {
                        cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
                    }
                } else {
                    len = 1;
                }
            }
            // Must come before the switch, whose continue statements go straight to the next round
            // of the loop.
            i += len;
            switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\b':
                out += "\\b";
                continue;
            case '\f':
                out += "\\f";
                continue;
            default:
                break;
            }
            if (cp >= 0x20 && cp <= 0x7E) {
                out += static_cast<char>(cp);
            } else if (cp >= 0x10000) {
                cp -= 0x10000;
                Unit(0xD800 + (cp >> 10));
                Unit(0xDC00 + (cp & 0x3FF));
            } else {
                Unit(cp);
            }
        }
        out += '"';
    }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view k) {
        Separate();
        String(k);
        out += ": ";
    }
    // Before an array element.
    void Element() { Separate(); }

private:
    // One UTF-16 code unit as \uXXXX; callers pass units (<= 0xFFFF) only.
    void Unit(uint32_t u) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += kHex[(u >> shift) & 0xF];
        }
    }
    void Open(char c) {
        out += c;
        counts_.push_back(0);
    }
    void Close(char c) {
        // Emptiness is read before the pop, and the pop comes before NewLine so that the closing
        // bracket lines up with the parent's level. An empty container closes on the same line, as
        // {} or [].
        const bool empty = counts_.back() == 0;
        counts_.pop_back();
        if (!empty) {
            NewLine();
        }
        out += c;
    }
    void Separate() {
        // The post-increment lets the first entry see zero and skip the comma. A container must be
        // open, since back() needs an element.
        if (counts_.back()++ > 0) {
            out += ',';
        }
        NewLine();
    }
    void NewLine() {
        out += '\n';
        out.append(2 * counts_.size(), ' ');
    }
    // One entry per open container, innermost last, counting the entries written so far. Its size
    // is also the indentation depth.
    std::vector<int> counts_;
};

// Walks the save records and sends them to one Json. Members are written in the fixed order of the
// calls, so reordering calls changes the output text. Null pointers and absent lists are written
// as null and their keys are kept.
class GraphJson {
public:
    Json j;

    void Game(const GameData& d) {
        j.BeginObject();
        j.Key("skillVo");
        if (!d.skillVo) {
            j.Null();
        } else {
            j.BeginArray();
            // The dictionary becomes an array of key/value objects in the container's iteration
            // order, so that order shows in the output.
            for (const auto& [key, value] : *d.skillVo) {
                j.Element();
                j.BeginObject();
                j.Key("key");
                j.String(key);
                j.Key("value");
                Skill(value.get());
                j.EndObject();
            }
            j.EndArray();
        }
        j.Key("playerVo");
        Player(d.playerVo.get());
        j.Key("levelVo");
        Level(d.levelVo.get());
        j.Key("audioData");
        Audio(d.audioData.get());
        j.EndObject();
    }

private:
    void I(const char* k, int64_t v) {
        j.Key(k);
        j.Int(v);
    }
    void F(const char* k, float v) {
        j.Key(k);
        j.Float(v);
    }
    void B(const char* k, bool v) {
        j.Key(k);
        j.Bool(v);
    }
    // Ticks are written as the raw integer, with no calendar conversion, and the kind goes beside
    // them, so two times with equal ticks but different kinds stay distinct.
    void D(const char* k, engine::DateTime t) {
        j.Key(k);
        j.BeginObject();
        I("ticks", t.ticks);
        j.Key("kind");
        j.String(t.kind == engine::DateTimeKind::Utc     ? "Utc"
                 : t.kind == engine::DateTimeKind::Local ? "Local"
                                                         : "Unspecified");
        j.EndObject();
    }
    // Writes a value without a key, so it serves both after Key and as an item of a nested list.
    // An absent list gives null, an empty one [].
    void Ints(const IntList& l) {
        if (!l) {
            j.Null();
            return;
        }
        j.BeginArray();
        for (int32_t v : *l) {
            j.Element();
            j.Int(v);
        }
        j.EndArray();
    }
    // The callback runs after Element and must write exactly one value, null included, so that
    // items keep their positions.
    template <class T, class F>
    void List(const char* k, const std::optional<std::vector<T>>& l, F each) {
        j.Key(k);
        if (!l) {
            j.Null();
            return;
        }
        j.BeginArray();
        for (const auto& e : *l) {
            j.Element();
            each(e);
        }
        j.EndArray();
    }

    // Shared by the skillVo dictionary and the player's skillList. The caller has already written
    // the key or element separator.
    void Skill(const SkillVo* s) {
        if (!s) {
            j.Null();
            return;
        }
        j.BeginObject();
        j.Key("id");
        s->id ? j.String(*s->id) : j.Null();
        I("level", s->level);
        D("lastApplyTime", s->lastApplyTime);
        j.EndObject();
    }

    void Player(const PlayerVo* p) {
        if (!p) {
            j.Null();
            return;
        }
        j.BeginObject();
        I("userGander", p->userGander);
        I("coin", p->coin);
        I("sonsCount", p->sonsCount);
        I("accumuSonsCount", p->accumuSonsCount);
        I("bossKillSonCount", p->bossKillSonCount);
        I("clickSpawnSonCount", p->clickSpawnSonCount);
        I("maxLiveSonCount", p->maxLiveSonCount);
        F("levelRewardSpeed", p->levelRewardSpeed);
        F("achiveRewardSpeedMul", p->achiveRewardSpeedMul);
        F("rewardSpeedMul", p->rewardSpeedMul);
        F("baseSpeedMul", p->baseSpeedMul);
        F("rewardAttackMul", p->rewardAttackMul);
        F("rewardCritDamageMul", p->rewardCritDamageMul);
        F("rewardCritChance", p->rewardCritChance);
        I("clickHouseCount", p->clickHouseCount);
        I("clickAddCount", p->clickAddCount);
        List("achieveStates", p->achieveStates, [&](const IntList& l) { Ints(l); });
        j.Key("isOwnerAchieveIds");
        Ints(p->isOwnerAchieveIds);
        j.Key("isUnlockAchieveIds");
        Ints(p->isUnlockAchieveIds);
        List("girls", p->girls, [&](const std::unique_ptr<girl>& g) {
            if (!g) {
                j.Null();
                return;
            }
            j.BeginObject();
            I("id", g->id);
            I("value", g->value);
            F("speedMul", g->speedMul);
            I("value2", g->value2);
            B("isSex", g->isSex);
            I("adTimes", g->adTimes);
            j.EndObject();
        });
        I("flashCount", p->flashCount);
        I("flashMaxCount", p->flashMaxCount);
        // Enums are written as their numbers, so a value with no named constant still comes out
        // unchanged.
        I("selectLanguage", static_cast<int32_t>(p->selectLanguage));
        B("Kai", p->Kai);
        I("Sex", p->Sex);
        List("recentBoss", p->recentBoss, [&](const std::unique_ptr<Boss>& b) {
            if (!b) {
                j.Null();
                return;
            }
            j.BeginObject();
            I("id", b->id);
            I("count", b->count);
            I("attTimes", b->attTimes);
            I("time", b->time);
            I("dieWay", b->dieWay);
            F("hp", b->hp);
            F("maxHp", b->maxHp);
            j.EndObject();
        });
        I("killBossCount", p->killBossCount);
        I("autoKillBossCount", p->autoKillBossCount);
        I("bossCount", p->bossCount);
        I("secCritMaxTimes", p->secCritMaxTimes);
        I("secAttMaxTimes", p->secAttMaxTimes);
        I("TenTapMaxTimes", p->TenTapMaxTimes);
        List("skillList", p->skillList, [&](const std::unique_ptr<SkillVo>& s) { Skill(s.get()); });
        j.Key("itemVoDict");
        if (!p->itemVoDict) {
            j.Null();
        } else {
            j.BeginArray();
            // Keys here are integers, which JSON cannot use as member names, so each entry is a
            // key/value object. A null item keeps its key.
            for (const auto& [key, item] : *p->itemVoDict) {
                j.Element();
                j.BeginObject();
                I("key", key);
                j.Key("value");
                if (!item) {
                    j.Null();
                } else {
                    j.BeginObject();
                    I("id", item->id);
                    I("state", static_cast<int32_t>(item->state));
                    j.EndObject();
                }
                j.EndObject();
            }
            j.EndArray();
        }
        j.Key("finishGuideIds");
        Ints(p->finishGuideIds);
        I("currentGuidId", p->currentGuidId);
        I("currentGuideLevel", p->currentGuideLevel);
        D("lastShareTime", p->lastShareTime);
        D("firstLoginTime", p->firstLoginTime);
        I("currentInstallDays", p->currentInstallDays);
        // An absent string gives null and an empty one "", so the two stay distinguishable.
        List("alreadyOwnerProducts", p->alreadyOwnerProducts,
             [&](const std::optional<std::string>& s) { s ? j.String(*s) : j.Null(); });
        I("version", p->version);
        I("redDotId", p->redDotId);
        I("lastQuitTime", p->lastQuitTime);
        j.EndObject();
    }

    void Level(const LevelVo* l) {
        if (!l) {
            j.Null();
            return;
        }
        j.BeginObject();
        I("currentLevel", l->currentLevel);
        I("currentLevelBeginKillTime", l->currentLevelBeginKillTime);
        I("currentLevelKillSonCount", l->currentLevelKillSonCount);
        I("currentLevelDamage", l->currentLevelDamage);
        I("lastAttackCount", l->lastAttackCount);
        // These elements are held by value, so unlike girls and recentBoss they need no null
        // check.
        List("levelDatas", l->levelDatas, [&](const LevelData& d) {
            j.BeginObject();
            I("deadSonCount", d.deadSonCount);
            B("isRewarded", d.isRewarded);
            B("isAdRewrad", d.isAdRewrad);
            I("time", d.time);
            j.EndObject();
        });
        j.EndObject();
    }

    void Audio(const AudioData* a) {
        if (!a) {
            j.Null();
            return;
        }
        j.BeginObject();
        F("sFXvolume", a->sFXvolume);
        F("musicvolume", a->musicvolume);
        j.EndObject();
    }
};

} // namespace

// Gives a short text that parses back to the same float. Expects a finite v.
std::string ArchiveJson::FormatFloat(float v) {
    if (v == 0.0f) {
        // Negative zero compares equal to zero, so the sign has to be read from its bit.
        return std::signbit(v) ? "-0" : "0";
    }
    std::string s = FormatGeneral(v, 7);
    // Seven digits are kept if they survive a round trip, as 0.1 does. 1066361.125 would shorten
    // to 1066361, a different float, so it falls through to nine digits, which are enough to
    // identify any finite float.
    if (std::strtof(s.c_str(), nullptr) == v) {
        return s;
    }
    return FormatGeneral(v, 9);
}

std::string ArchiveJson::Write(const GameData& data) {
    GraphJson g;
    g.Game(data);
    g.j.out += '\n';
    // The explicit move is needed because out is a member of a local object, which a plain return
    // would copy.
    return std::move(g.j.out);
}
