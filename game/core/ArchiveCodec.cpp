// Records <-> object model.
#include "game/core/ArchiveCodec.h"

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfRecords.h"
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

using namespace engine::nrbf;

namespace {

// ------------------------------------------------------------------ names

#define M_LIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
// Library name written with the game's own classes. The decoder compares class names only and
// ignores the library.
#define G_LIB "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
#define GENERIC "System.Collections.Generic."
#define ARG_INT "[System.Int32, " M_LIB "]"
#define ARG_STRING "[System.String, " M_LIB "]"
// T must be a string literal: the pieces are joined as adjacent literals. ARG_G("Boss") becomes
// "[Boss, " followed by the G_LIB text and "]".
#define ARG_G(T) "[" T ", " G_LIB "]"

// Reading checks just this much of a collection's type name, so a list with another element type
// gets past the name test. The elements are then checked one by one as they are decoded.
constexpr std::string_view ListPrefix = GENERIC "List`1[[";
constexpr std::string_view DictionaryPrefix = GENERIC "Dictionary`2[[";

// The full generic names below go into the layouts for writing; reading relies on the two prefixes
// above. A changed character here changes the type name stored in the archive.
constexpr const char* IntListName = GENERIC "List`1[" ARG_INT "]";
constexpr const char* StringListName = GENERIC "List`1[" ARG_STRING "]";
constexpr const char* GirlListName = GENERIC "List`1[" ARG_G("girl") "]";
constexpr const char* BossListName = GENERIC "List`1[" ARG_G("Boss") "]";
constexpr const char* LevelDataListName = GENERIC "List`1[" ARG_G("LevelData") "]";
constexpr const char* SkillDictName = GENERIC "Dictionary`2[" ARG_STRING "," ARG_G("SkillVo") "]";
constexpr const char* ItemDictName = GENERIC "Dictionary`2[" ARG_INT "," ARG_G("ItemVo") "]";
constexpr const char* SkillPairName = GENERIC "KeyValuePair`2[" ARG_STRING "," ARG_G("SkillVo") "]";
constexpr const char* ItemPairName = GENERIC "KeyValuePair`2[" ARG_INT "," ARG_G("ItemVo") "]";
constexpr const char* StringComparerName = GENERIC "GenericEqualityComparer`1[" ARG_STRING "]";
constexpr const char* IntComparerName = GENERIC "GenericEqualityComparer`1[" ARG_INT "]";

// ------------------------------------------------------------------ reading

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Leaves the decode from any depth. Decode catches the exception and turns its text into the error
// string, so the helpers below need no error results of their own.
[[noreturn]] void Fail(const std::string& why) {
    throw DecodeError(why);
}

// Values the decoder may still copy out of the object model. Records may be reached through
// shared references, so a small stream can name one list many times; every element, record and
// string byte copied is counted, and an archive that would copy more than its size allows is
// unreadable. Set by ArchiveCodec::Read for the decode in progress.
thread_local size_t valuesLeft = 0;

// Compares before subtracting, because valuesLeft is unsigned and would wrap: with 4 left, a count
// of 10 fails instead of leaving a huge budget. List and array decoders call this before they
// reserve or resize, so a refused count allocates nothing.
void Spend(size_t count, const char* what) {
    if (count > valuesLeft) {
        Fail(std::string(what) + " makes the archive hold more values than its size allows");
    }
    valuesLeft -= count;
}

// Null comes back as nullptr and is no error here; the caller decides what a null object means.
// The kind of the node is tested first because the static_cast checks nothing itself.
const ClassObject* AsClass(const Value& v, const char* what) {
    if (v.IsNull()) {
        return nullptr;
    }
    if (v.kind != Value::Kind::Node || v.node->kind != NodeKind::Class) {
        Fail(std::string(what) + " is not an object");
    }
    return static_cast<const ClassObject*>(v.node);
}

// A record of the game's: the class name must match; the library may be any.
const ClassObject* Record(const Value& v, std::string_view name, const char* what) {
    const ClassObject* obj = AsClass(v, what);
    // A null value skips the name test and is returned as nullptr. The decoders below answer that
    // by resetting their record, while Enum treats it as an error.
    if (obj && obj->layout->name != name) {
        Fail(std::string(what) + " is a " + std::string(obj->layout->name) + ", not a " +
             std::string(name));
    }
    return obj;
}

// Keeps null and empty apart: null gives nullptr, an empty array gives an object without values.
// Callers depend on this to restore a missing list as missing and an empty one as empty.
const ArrayObject* AsArray(const Value& v, const char* what) {
    if (v.IsNull()) {
        return nullptr;
    }
    if (v.kind != Value::Kind::Node || v.node->kind != NodeKind::Array) {
        Fail(std::string(what) + " is not an array");
    }
    return static_cast<const ArrayObject*>(v.node);
}

// The record behind p, made when p holds none: decoding into records that exist reuses them.
template <class T>
T& Reuse(std::unique_ptr<T>& p) {
    if (!p) {
        p = std::make_unique<T>();
    }
    return *p;
}

// Member lookup by name that tries the next member in order first: archives list the members in
// the order the decoder asks for them, so lookups are one comparison each.
class Fields {
public:
    // Holds a reference to the object, so the object must outlive this cursor. Pointers returned
    // by Get point into the object's values, not into the cursor, and stay good after the cursor
    // is gone.
    explicit Fields(const ClassObject& o) : o_(o) {}
    const Value* Get(std::string_view name) {
        const auto& names = o_.layout->memberNames;
        // Example for members id, level, lastApplyTime: Get("id") matches at 0 and moves next_ to
        // 1, then Get("level") matches at 1 at once. Asking in another order still works but falls
        // through to the search.
        if (next_ < names.size() && names[next_] == name) {
            return &o_.values[next_++];
        }
        // Slow path for a member that is out of order or absent. A hit continues behind the member
        // found; a miss leaves next_ alone, so one absent member does not spoil the quick match
        // for those after it.
        const int i = o_.layout->IndexOf(name);
        if (i < 0) {
            return nullptr;
        }
        next_ = static_cast<size_t>(i) + 1;
        return &o_.values[static_cast<size_t>(i)];
    }
    std::string Name() const { return std::string(o_.layout->name); }

private:
    const ClassObject& o_;
    size_t next_ = 0;
};

// An absent member gives nullptr, which the readers below turn into zero. A member that is present
// with another type is an error: an Int32 is not widened where an Int64 is asked for.
const Value* Primitive(Fields& o, const char* member, PrimitiveType t) {
    const Value* v = o.Get(member);
    if (v && !v->Is(t)) {
        Fail(o.Name() + "." + member + " is not a " + std::string(PrimitiveTypeName(t)));
    }
    return v;
}

int32_t I32(Fields& o, const char* m) {
    const Value* v = Primitive(o, m, PrimitiveType::Int32);
    return v ? v->AsInt32() : 0;
}
int64_t I64(Fields& o, const char* m) {
    const Value* v = Primitive(o, m, PrimitiveType::Int64);
    return v ? v->AsInt64() : 0;
}
float F32(Fields& o, const char* m) {
    const Value* v = Primitive(o, m, PrimitiveType::Single);
    return v ? v->AsSingle() : 0.0f;
}
bool Bool(Fields& o, const char* m) {
    const Value* v = Primitive(o, m, PrimitiveType::Boolean);
    return v && v->AsBoolean();
}
// An absent date becomes a default DateTime. A present one packs two things into 64 bits, which
// are taken apart below.
engine::DateTime Date(Fields& o, const char* m) {
    const Value* v = Primitive(o, m, PrimitiveType::DateTime);
    if (!v) {
        return {};
    }
    // The top two bits are the kind and the remaining 62 the ticks. Top bits 01 give 1, Utc; 10
    // and 11 give 2 and 3, and both read as Local.
    const uint64_t kind = v->bits >> 62;
    return engine::DateTime{static_cast<int64_t>(v->bits & DateTimeTicksMask),
                            kind == 0   ? engine::DateTimeKind::Unspecified
                            : kind == 1 ? engine::DateTimeKind::Utc
                                        : engine::DateTimeKind::Local};
}

// The text of a string value, or null for a null value.
const std::pmr::string* StringValue(const Value& v, const char* what) {
    if (v.IsNull()) {
        return nullptr;
    }
    if (v.kind != Value::Kind::Node || v.node->kind != NodeKind::String) {
        Fail(std::string(what) + " is not a string");
    }
    const std::pmr::string& text = static_cast<const StringObject*>(v.node)->text;
    // The extra 1 charges for the string itself, so a list that names one empty string many times
    // still uses up the budget.
    Spend(text.size() + 1, what);
    return &text;
}

// Null clears the optional, while an empty text leaves it holding an empty string. When a string
// is already there it is assigned in place, which lets it keep its buffer from the previous
// decode.
void AssignString(const Value& v, const char* what, std::optional<std::string>& into) {
    const std::pmr::string* text = StringValue(v, what);
    if (!text) {
        into.reset();
    } else if (into) {
        into->assign(text->data(), text->size());
    } else {
        into.emplace(text->data(), text->size());
    }
}

// An enum member: an inline object with one int32 member value__ (or a plain int32).
int32_t Enum(Fields& o, const char* m, std::string_view enumName) {
    // The number is returned as stored. The callers cast it to their enum without a range test, so
    // a value the enum does not name can come out of a decode.
    const Value* v = o.Get(m);
    if (!v) {
        return 0;
    }
    if (v->Is(PrimitiveType::Int32)) {
        return v->AsInt32();
    }
    const ClassObject* e = Record(*v, enumName, m);
    if (!e) {
        // An enum is a value type and has no null form, so unlike a null record this is an error.
        // An absent member was already answered with 0 above.
        Fail(o.Name() + "." + m + " is null");
    }
    Fields value(*e);
    return I32(value, "value__");
}

// The filled part of a List`1: its _items array and _size, checked against each other.
struct ListView {
    // Can be null only when size is 0: a missing array counts as capacity 0, and a larger size is
    // refused. Loops up to size therefore never touch a null pointer.
    const ArrayObject* items = nullptr;
    size_t size = 0;
};

// Returns nullopt for an absent or null list, and a view of size 0 for an empty one. Callers reset
// their optional in the first case and keep an empty container in the second.
std::optional<ListView> List(const Value* v, const char* what) {
    if (!v) {
        return std::nullopt;
    }
    const ClassObject* list = AsClass(*v, what);
    if (!list) {
        return std::nullopt;
    }
    if (!list->layout->name.starts_with(ListPrefix)) {
        Fail(std::string(what) + " is a " + std::string(list->layout->name) + ", not a list");
    }
    ListView view;
    Fields f(*list);
    const Value* items = f.Get("_items");
    view.items = items ? AsArray(*items, what) : nullptr;
    const int32_t size = I32(f, "_size");
    const size_t capacity = view.items ? view.items->values.size() : 0;
    // The array may be longer than the list, since a list's capacity can exceed its size. A _size
    // of 3 over 8 slots is accepted and the last 5 are ignored; a _size of 5 over 4 slots is
    // refused. The sign test must come before the cast to size_t.
    if (size < 0 || static_cast<size_t>(size) > capacity) {
        Fail(std::string(what) + " claims " + std::to_string(size) + " elements but holds " +
             std::to_string(capacity));
    }
    view.size = static_cast<size_t>(size);
    return view;
}

// Absent or null resets the optional. Otherwise the list is cleared and filled again, so its old
// numbers go but its memory can serve the new ones.
void Ints(const Value* v, const char* what, IntList& into) {
    auto view = List(v, what);
    if (!view) {
        into.reset();
        return;
    }
    // Charges one for the list on top of its elements, so many references to an empty list also
    // cost something. It stands before reserve so that a refused list allocates nothing.
    Spend(view->size + 1, what);
    if (!into) {
        into.emplace();
    }
    into->clear();
    into->reserve(view->size);
    for (size_t i = 0; i < view->size; ++i) {
        const Value& e = view->items->values[i];
        if (!e.Is(PrimitiveType::Int32)) {
            Fail(std::string(what) + " holds a value that is not an Int32");
        }
        into->push_back(e.AsInt32());
    }
}

// Decodes a list of records slot by slot. decode receives each element with the pointer of its
// slot, and either fills the record there or resets the pointer for a null element.
template <class T, class F>
void Records(const Value* v, const char* what, std::optional<std::vector<std::unique_ptr<T>>>& into,
             F decode) {
    auto view = List(v, what);
    if (!view) {
        into.reset();
        return;
    }
    Spend(view->size + 1, what);
    if (!into) {
        into.emplace();
    }
    // Resizing keeps the records already in the leading slots. With 3 records held and 5 in the
    // archive, the first 3 are decoded in place and the 2 new null slots get theirs from Reuse;
    // with 2 in the archive the third is destroyed.
    into->resize(view->size);
    for (size_t i = 0; i < view->size; ++i) {
        decode(view->items->values[i], (*into)[i]);
    }
}

// The entries of a Dictionary`2, in the order its KeyValuePairs array lists them. A HashSize of 0
// means an empty dictionary whatever the array holds, as the platform reads it.
template <class F>
bool Entries(const Value* v, const char* what, F onEntry) {
    // The result tells whether there is a dictionary at all: false for absent or null, true for a
    // present one even when it is empty. DecodeDict needs the difference to choose between no
    // dictionary and an empty one.
    if (!v) {
        return false;
    }
    const ClassObject* dict = AsClass(*v, what);
    if (!dict) {
        return false;
    }
    if (!dict->layout->name.starts_with(DictionaryPrefix)) {
        Fail(std::string(what) + " is a " + std::string(dict->layout->name) + ", not a dictionary");
    }
    Fields f(*dict);
    if (I32(f, "HashSize") == 0) {
        return true;
    }
    const Value* pairs = f.Get("KeyValuePairs");
    const ArrayObject* arr = pairs ? AsArray(*pairs, what) : nullptr;
    if (!arr) {
        Fail(std::string(what) + " has no KeyValuePairs");
    }
    // The whole array is charged before the first entry is handed out; strings inside the entries
    // are charged separately when they are read.
    Spend(arr->values.size() + 1, what);
    for (const Value& e : arr->values) {
        const ClassObject* pair = AsClass(e, what);
        // A null pair leaves this empty, so it ends in the same error below as a pair without its
        // members.
        std::optional<Fields> pf;
        if (pair) {
            pf.emplace(*pair);
        }
        const Value* key = pf ? pf->Get("key") : nullptr;
        const Value* value = pf ? pf->Get("value") : nullptr;
        // The value member must exist but may be null, and a null one is passed on. The key must
        // be non-null, which the key readers given to DecodeDict rely on.
        if (!key || !value || key->IsNull()) {
            Fail(std::string(what) + " holds an entry without a key");
        }
        onEntry(*key, *value);
    }
    return true;
}

// Two overloads so that DecodeDict can report either kind of key: 7 prints as 7, a text key prints
// in quotes.
std::string Quoted(int32_t key) {
    return std::to_string(key);
}
std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// A dictionary decoded in place: entry n takes the place of the n-th entry it held before, and
// what is left over is dropped. keyOf turns an archive key into the dictionary's (and refuses a
// wrong one); a key met twice is an error.
template <class K, class V, class FK, class FV>
void DecodeDict(const Value* v, const char* what, std::optional<OrderedDict<K, V>>& into, FK keyOf,
                FV decode) {
    // Created before it is known whether the archive has a dictionary, because the lambda below
    // needs something to refer to. The reset further down undoes it when there is none.
    if (!into) {
        into.emplace();
    }
    OrderedDict<K, V>& dict = *into;
    size_t n = 0;
    const bool present = Entries(v, what, [&](const Value& k, const Value& value) {
        auto key = keyOf(k);
        // Marks the end of the entries written in this decode. Keys behind it are left from before
        // and must not count as duplicates. Holding a, b and reading b, a: b is compared with
        // nothing and replaces a; then a is compared with b alone and replaces the old b.
        const auto seen = dict.begin() + static_cast<std::ptrdiff_t>(n);
        if (std::find_if(dict.begin(), seen, [&](const auto& e) { return e.first == key; }) !=
            seen) {
            Fail(std::string(what) + " holds key " + Quoted(key) + " twice");
        }
        // True once the old entries are used up. Add then puts a blank entry at index n, so the
        // indexing below is valid in both cases.
        if (n == dict.size()) {
            dict.Add(K(key), V());
        }
        // begin() is asked for again here, because Add may have moved the entries and made seen
        // invalid.
        auto& entry = dict.begin()[static_cast<std::ptrdiff_t>(n++)];
        // The key is replaced before the value is decoded into the entry's old record. A reused
        // record may thus pass from one key to another, which works because the record decoders
        // assign each member they know.
        entry.first = key;
        decode(value, entry.second);
    });
    if (!present) {
        into.reset();
        return;
    }
    // Drops the old entries past the last one read. Holding 5 entries and reading 2 leaves n at 2,
    // so 3 go; for an empty dictionary n is 0 and all go.
    dict.Truncate(n);
}

// Members are asked for in the order of the SkillVo layout, which keeps Fields on its quick path.
// The same holds for the other record decoders, so a new member belongs at the same position in
// both places.
void DecodeSkill(const Value& v, std::unique_ptr<SkillVo>& into) {
    const ClassObject* o = Record(v, "SkillVo", "a skill");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    SkillVo& s = Reuse(into);
    // Handled apart from the numbers because AssignString needs a value to look at. An absent id
    // and a null id both end as no id.
    if (const Value* id = f.Get("id")) {
        AssignString(*id, "SkillVo.id", s.id);
    } else {
        s.id.reset();
    }
    s.level = I32(f, "level");
    s.lastApplyTime = Date(f, "lastApplyTime");
}

void DecodeItem(const Value& v, std::unique_ptr<ItemVo>& into) {
    const ClassObject* o = Record(v, "ItemVo", "a shop item");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    ItemVo& item = Reuse(into);
    item.id = I32(f, "id");
    // The state is stored as an object of its own type with the number inside, which Enum unwraps;
    // a plain Int32 is accepted as well.
    item.state = static_cast<ItemStateType>(Enum(f, "state", "ItemStateType"));
}

// A null element empties its slot instead of shortening the list, so the other roles keep their
// positions.
void DecodeGirl(const Value& v, std::unique_ptr<girl>& into) {
    const ClassObject* o = Record(v, "girl", "a role");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    girl& g = Reuse(into);
    g.id = I32(f, "id");
    g.value = I32(f, "value");
    g.speedMul = F32(f, "speedMul");
    g.value2 = I32(f, "value2");
    g.isSex = Bool(f, "isSex");
    g.adTimes = I32(f, "adTimes");
}

void DecodeBoss(const Value& v, std::unique_ptr<Boss>& into) {
    const ClassObject* o = Record(v, "Boss", "a boss");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    Boss& b = Reuse(into);
    b.id = I32(f, "id");
    // count and time are 64-bit here and in the layout. The type asked for must match the stored
    // one exactly, so changing a width means changing the record, the decoder, the layout and the
    // encoder together.
    b.count = I64(f, "count");
    b.attTimes = I32(f, "attTimes");
    b.time = I64(f, "time");
    b.dieWay = I32(f, "dieWay");
    b.hp = F32(f, "hp");
    b.maxHp = F32(f, "maxHp");
}

// A member absent from the archive reads as zero, not as the record's default. Every member is
// assigned: a reused record keeps nothing of what it held.
void DecodePlayer(const Value& v, std::unique_ptr<PlayerVo>& into) {
    const ClassObject* o = Record(v, "PlayerVo", "GameData.playerVo");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    PlayerVo& p = Reuse(into);
    p.userGander = I32(f, "userGander");
    p.coin = I32(f, "coin");
    p.sonsCount = I64(f, "sonsCount");
    p.accumuSonsCount = I64(f, "accumuSonsCount");
    p.bossKillSonCount = I64(f, "bossKillSonCount");
    p.clickSpawnSonCount = I64(f, "clickSpawnSonCount");
    p.maxLiveSonCount = I64(f, "maxLiveSonCount");
    p.levelRewardSpeed = F32(f, "levelRewardSpeed");
    p.achiveRewardSpeedMul = F32(f, "achiveRewardSpeedMul");
    p.rewardSpeedMul = F32(f, "rewardSpeedMul");
    p.baseSpeedMul = F32(f, "baseSpeedMul");
    p.rewardAttackMul = F32(f, "rewardAttackMul");
    p.rewardCritDamageMul = F32(f, "rewardCritDamageMul");
    p.rewardCritChance = F32(f, "rewardCritChance");
    p.clickHouseCount = I32(f, "clickHouseCount");
    p.clickAddCount = I32(f, "clickAddCount");
    // A plain array of integer lists, not a list of lists, so its length is that of the array and
    // there is no _size to check. Absent and null both end in the reset below.
    const Value* states = f.Get("achieveStates");
    if (const ArrayObject* arr = states ? AsArray(*states, "PlayerVo.achieveStates") : nullptr) {
        Spend(arr->values.size() + 1, "PlayerVo.achieveStates");
        if (!p.achieveStates) {
            p.achieveStates.emplace();
        }
        // Lists already in the leading positions survive the resize and are refilled by Ints. A
        // null element resets the list at its position and leaves the others where they are.
        p.achieveStates->resize(arr->values.size());
        for (size_t i = 0; i < arr->values.size(); ++i) {
            Ints(&arr->values[i], "an achievement state list", (*p.achieveStates)[i]);
        }
    } else {
        p.achieveStates.reset();
    }
    Ints(f.Get("isOwnerAchieveIds"), "PlayerVo.isOwnerAchieveIds", p.isOwnerAchieveIds);
    Ints(f.Get("isUnlockAchieveIds"), "PlayerVo.isUnlockAchieveIds", p.isUnlockAchieveIds);
    Records(f.Get("girls"), "PlayerVo.girls", p.girls, DecodeGirl);
    p.flashCount = I32(f, "flashCount");
    p.flashMaxCount = I32(f, "flashMaxCount");
    p.selectLanguage = static_cast<LanguageType>(Enum(f, "selectLanguage", "LanguageType"));
    p.Kai = Bool(f, "Kai");
    p.Sex = I32(f, "Sex");
    Records(f.Get("recentBoss"), "PlayerVo.recentBoss", p.recentBoss, DecodeBoss);
    p.killBossCount = I32(f, "killBossCount");
    p.autoKillBossCount = I32(f, "autoKillBossCount");
    p.bossCount = I32(f, "bossCount");
    p.secCritMaxTimes = I32(f, "secCritMaxTimes");
    p.secAttMaxTimes = I32(f, "secAttMaxTimes");
    p.TenTapMaxTimes = I32(f, "TenTapMaxTimes");
    const Value* skills = f.Get("skillList");
    // Also a plain array, so it cannot go through Records, which expects a List`1. Null elements
    // stay as empty slots.
    if (const ArrayObject* arr = skills ? AsArray(*skills, "PlayerVo.skillList") : nullptr) {
        Spend(arr->values.size() + 1, "PlayerVo.skillList");
        if (!p.skillList) {
            p.skillList.emplace();
        }
        p.skillList->resize(arr->values.size());
        for (size_t i = 0; i < arr->values.size(); ++i) {
            DecodeSkill(arr->values[i], (*p.skillList)[i]);
        }
    } else {
        p.skillList.reset();
    }
    // The first lambda turns a stored key into a map key and refuses other types. It has to fail
    // rather than skip the entry, because DecodeDict takes whatever it returns as the key of the
    // next slot.
    DecodeDict(
        f.Get("itemVoDict"), "PlayerVo.itemVoDict", p.itemVoDict,
        [](const Value& k) {
            if (!k.Is(PrimitiveType::Int32)) {
                Fail("PlayerVo.itemVoDict has a key that is not an Int32");
            }
            return k.AsInt32();
        },
        DecodeItem);
    Ints(f.Get("finishGuideIds"), "PlayerVo.finishGuideIds", p.finishGuideIds);
    p.currentGuidId = I32(f, "currentGuidId");
    p.currentGuideLevel = I32(f, "currentGuideLevel");
    p.lastShareTime = Date(f, "lastShareTime");
    p.firstLoginTime = Date(f, "firstLoginTime");
    p.currentInstallDays = I32(f, "currentInstallDays");
    // Written out here because the elements are strings held in optionals, not records behind
    // pointers. A null name stays as an empty optional in its position.
    if (auto view = List(f.Get("alreadyOwnerProducts"), "PlayerVo.alreadyOwnerProducts")) {
        Spend(view->size + 1, "PlayerVo.alreadyOwnerProducts");
        if (!p.alreadyOwnerProducts) {
            p.alreadyOwnerProducts.emplace();
        }
        p.alreadyOwnerProducts->resize(view->size);
        for (size_t i = 0; i < view->size; ++i) {
            AssignString(view->items->values[i], "a product name", (*p.alreadyOwnerProducts)[i]);
        }
    } else {
        p.alreadyOwnerProducts.reset();
    }
    p.version = I32(f, "version");
    p.redDotId = I32(f, "redDotId");
    p.lastQuitTime = I64(f, "lastQuitTime");
}

void DecodeLevel(const Value& v, std::unique_ptr<LevelVo>& into) {
    const ClassObject* o = Record(v, "LevelVo", "GameData.levelVo");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    LevelVo& l = Reuse(into);
    l.currentLevel = I32(f, "currentLevel");
    l.currentLevelBeginKillTime = I64(f, "currentLevelBeginKillTime");
    l.currentLevelKillSonCount = I64(f, "currentLevelKillSonCount");
    l.currentLevelDamage = I64(f, "currentLevelDamage");
    l.lastAttackCount = I64(f, "lastAttackCount");
    // The last member of a level record, so the early return below skips nothing but the list
    // itself.
    auto view = List(f.Get("levelDatas"), "LevelVo.levelDatas");
    if (!view) {
        l.levelDatas.reset();
        return;
    }
    Spend(view->size + 1, "LevelVo.levelDatas");
    if (!l.levelDatas) {
        l.levelDatas.emplace();
    }
    // Unlike the lists of records, these elements are plain values with no record pointers to
    // keep, so the list is emptied and built again.
    l.levelDatas->clear();
    l.levelDatas->reserve(view->size);
    for (size_t i = 0; i < view->size; ++i) {
        LevelData d;
        // A struct element cannot be null; a damaged one reads as the zero struct.
        if (const ClassObject* s = Record(view->items->values[i], "LevelData", "a level")) {
            Fields sf(*s);
            d.deadSonCount = I64(sf, "deadSonCount");
            d.isRewarded = Bool(sf, "isRewarded");
            d.isAdRewrad = Bool(sf, "isAdRewrad");
            d.time = I64(sf, "time");
        }
        l.levelDatas->push_back(d);
    }
}

// A missing AudioData leaves no record at all, whereas a record without its volume members has
// volumes of 0.
void DecodeAudio(const Value& v, std::unique_ptr<AudioData>& into) {
    const ClassObject* o = Record(v, "AudioData", "GameData.audioData");
    if (!o) {
        into.reset();
        return;
    }
    Fields f(*o);
    AudioData& a = Reuse(into);
    a.sFXvolume = F32(f, "sFXvolume");
    a.musicvolume = F32(f, "musicvolume");
}

void DecodeGame(const ClassObject& o, GameData& data) {
    // The temporary Fields ends with this expression, but the pointer it returned refers to the
    // object's own values and stays valid for the call.
    DecodeDict(
        Fields(o).Get("skillVo"), "GameData.skillVo", data.skillVo,
        [](const Value& k) -> std::string_view {
            // Cannot be null: Entries has refused entries with a null key before this runs, which
            // is why the pointer is used without a test.
            const std::pmr::string* key = StringValue(k, "a skill key");
            // A view into the graph's string, not a copy. It holds because the graph is cleared
            // after DecodeGame returns, and the dictionary stores its own copy of the key.
            return std::string_view(*key);
        },
        DecodeSkill);
    // Stands in for an absent member, so that absent and null take the same path and both reset
    // the record held in data.
    const Value none;
    Fields f(o);
    const Value* player = f.Get("playerVo");
    const Value* level = f.Get("levelVo");
    const Value* audio = f.Get("audioData");
    DecodePlayer(player ? *player : none, data.playerVo);
    DecodeLevel(level ? *level : none, data.levelVo);
    DecodeAudio(audio ? *audio : none, data.audioData);
}

// ------------------------------------------------------------------ writing

using LayoutPtr = std::shared_ptr<const ClassLayout>;

// Splits the pairs into two parallel arrays of names and types. The order of the pairs becomes the
// order of the members in the archive, and the index by which the encoder fills an object's
// values.
LayoutPtr MakeLayout(std::string_view name, std::string_view library,
                     std::vector<std::pair<const char*, TypeSpec>> members) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = name;
    layout->library = library;
    for (auto& [member, type] : members) {
        layout->memberNames.emplace_back(member);
        layout->memberTypes.push_back(std::move(type));
    }
    return layout;
}

TypeSpec P(PrimitiveType t) {
    return TypeSpec::Primitive(t);
}
// For types of the system library, which carry no library name of their own. Game below is the
// counterpart for the game's types and adds G_LIB.
TypeSpec Sys(const char* name) {
    return TypeSpec::SystemClass(name);
}
TypeSpec Game(const char* name) {
    return TypeSpec::Class(name, G_LIB);
}

constexpr PrimitiveType I32T = PrimitiveType::Int32;
constexpr PrimitiveType I64T = PrimitiveType::Int64;
constexpr PrimitiveType F32T = PrimitiveType::Single;
constexpr PrimitiveType BoolT = PrimitiveType::Boolean;
constexpr PrimitiveType DateT = PrimitiveType::DateTime;

// Every class of the save graph, as the platform's serializer describes it.
struct Layouts {
    // The encoder fills values by index, not by name, so each layout and the matching encoder
    // method must change together. Here skillVo is index 0 and audioData index 3, as Encoder::Game
    // writes them.
    LayoutPtr gameData = MakeLayout("GameData", G_LIB,
                                    {{"skillVo", Sys(SkillDictName)},
                                     {"playerVo", Game("PlayerVo")},
                                     {"levelVo", Game("LevelVo")},
                                     {"audioData", Game("AudioData")}});
    // Indexes run from 0 for userGander to 43 for lastQuitTime. A member inserted in the middle
    // shifts those after it: one put before flashCount, now 20, would move it to 21, and Player
    // would then store each later value under its neighbour's name unless renumbered.
    LayoutPtr player = MakeLayout("PlayerVo", G_LIB,
                                  {{"userGander", P(I32T)},
                                   {"coin", P(I32T)},
                                   {"sonsCount", P(I64T)},
                                   {"accumuSonsCount", P(I64T)},
                                   {"bossKillSonCount", P(I64T)},
                                   {"clickSpawnSonCount", P(I64T)},
                                   {"maxLiveSonCount", P(I64T)},
                                   {"levelRewardSpeed", P(F32T)},
                                   {"achiveRewardSpeedMul", P(F32T)},
                                   {"rewardSpeedMul", P(F32T)},
                                   {"baseSpeedMul", P(F32T)},
                                   {"rewardAttackMul", P(F32T)},
                                   {"rewardCritDamageMul", P(F32T)},
                                   {"rewardCritChance", P(F32T)},
                                   {"clickHouseCount", P(I32T)},
                                   {"clickAddCount", P(I32T)},
                                   {"achieveStates", Sys(GENERIC "List`1[" ARG_INT "][]")},
                                   {"isOwnerAchieveIds", Sys(IntListName)},
                                   {"isUnlockAchieveIds", Sys(IntListName)},
                                   {"girls", Sys(GirlListName)},
                                   {"flashCount", P(I32T)},
                                   {"flashMaxCount", P(I32T)},
                                   {"selectLanguage", Game("LanguageType")},
                                   {"Kai", P(BoolT)},
                                   {"Sex", P(I32T)},
                                   {"recentBoss", Sys(BossListName)},
                                   {"killBossCount", P(I32T)},
                                   {"autoKillBossCount", P(I32T)},
                                   {"bossCount", P(I32T)},
                                   {"secCritMaxTimes", P(I32T)},
                                   {"secAttMaxTimes", P(I32T)},
                                   {"TenTapMaxTimes", P(I32T)},
                                   {"skillList", Game("SkillVo[]")},
                                   {"itemVoDict", Sys(ItemDictName)},
                                   {"finishGuideIds", Sys(IntListName)},
                                   {"currentGuidId", P(I32T)},
                                   {"currentGuideLevel", P(I32T)},
                                   {"lastShareTime", P(DateT)},
                                   {"firstLoginTime", P(DateT)},
                                   {"currentInstallDays", P(I32T)},
                                   {"alreadyOwnerProducts", Sys(StringListName)},
                                   {"version", P(I32T)},
                                   {"redDotId", P(I32T)},
                                   {"lastQuitTime", P(I64T)}});
    LayoutPtr level = MakeLayout("LevelVo", G_LIB,
                                 {{"currentLevel", P(I32T)},
                                  {"currentLevelBeginKillTime", P(I64T)},
                                  {"currentLevelKillSonCount", P(I64T)},
                                  {"currentLevelDamage", P(I64T)},
                                  {"lastAttackCount", P(I64T)},
                                  {"levelDatas", Sys(LevelDataListName)}});
    // A struct, not a class: its objects are written inline in the array of levels instead of
    // being referenced.
    LayoutPtr levelData = MakeLayout("LevelData", G_LIB,
                                     {{"deadSonCount", P(I64T)},
                                      {"isRewarded", P(BoolT)},
                                      {"isAdRewrad", P(BoolT)},
                                      {"time", P(I64T)}});
    LayoutPtr girlLayout = MakeLayout("girl", G_LIB,
                                      {{"id", P(I32T)},
                                       {"value", P(I32T)},
                                       {"speedMul", P(F32T)},
                                       {"value2", P(I32T)},
                                       {"isSex", P(BoolT)},
                                       {"adTimes", P(I32T)}});
    LayoutPtr boss = MakeLayout("Boss", G_LIB,
                                {{"id", P(I32T)},
                                 {"count", P(I64T)},
                                 {"attTimes", P(I32T)},
                                 {"time", P(I64T)},
                                 {"dieWay", P(I32T)},
                                 {"hp", P(F32T)},
                                 {"maxHp", P(F32T)}});
    LayoutPtr item =
        MakeLayout("ItemVo", G_LIB, {{"id", P(I32T)}, {"state", Game("ItemStateType")}});
    LayoutPtr skill =
        MakeLayout("SkillVo", G_LIB,
                   {{"id", TypeSpec::String()}, {"level", P(I32T)}, {"lastApplyTime", P(DateT)}});
    LayoutPtr audio =
        MakeLayout("AudioData", G_LIB, {{"sFXvolume", P(F32T)}, {"musicvolume", P(F32T)}});
    // Enums are described as a type with the single Int32 member value__, the name the platform
    // gives to an enum's number. Enum in the reading half looks for the same name.
    LayoutPtr language = MakeLayout("LanguageType", G_LIB, {{"value__", P(I32T)}});
    LayoutPtr itemState = MakeLayout("ItemStateType", G_LIB, {{"value__", P(I32T)}});

    LayoutPtr intList = ListLayout(IntListName, TypeSpec::PrimitiveArray(I32T));
    LayoutPtr stringList = ListLayout(StringListName, TypeSpec::StringArray());
    LayoutPtr girlList = ListLayout(GirlListName, Game("girl[]"));
    LayoutPtr bossList = ListLayout(BossListName, Game("Boss[]"));
    LayoutPtr levelDataList = ListLayout(LevelDataListName, Game("LevelData[]"));

    // An empty dictionary has no KeyValuePairs member, so it needs a layout of its own.
    LayoutPtr skillDictEmpty = DictLayout(SkillDictName, StringComparerName, nullptr);
    // The last argument is the array type of the pairs: the text of SkillPairName followed by
    // "[]". It is spelled out because SkillPairName is a constant, not a macro, and cannot be
    // joined to a literal.
    LayoutPtr skillDict =
        DictLayout(SkillDictName, StringComparerName,
                   GENERIC "KeyValuePair`2[" ARG_STRING "," ARG_G("SkillVo") "][]");
    LayoutPtr itemDictEmpty = DictLayout(ItemDictName, IntComparerName, nullptr);
    LayoutPtr itemDict = DictLayout(ItemDictName, IntComparerName,
                                    GENERIC "KeyValuePair`2[" ARG_INT "," ARG_G("ItemVo") "][]");
    // An empty library name stands for the system library, where the pair, list, dictionary and
    // comparer types live.
    LayoutPtr skillPair =
        MakeLayout(SkillPairName, "", {{"key", TypeSpec::String()}, {"value", Game("SkillVo")}});
    LayoutPtr itemPair =
        MakeLayout(ItemPairName, "", {{"key", P(I32T)}, {"value", Game("ItemVo")}});
    // No members, yet the object is still written, because the dictionary's Comparer member has to
    // refer to something.
    LayoutPtr stringComparer = MakeLayout(StringComparerName, "", {});
    LayoutPtr intComparer = MakeLayout(IntComparerName, "", {});

    // Element types of the arrays, made once so that a save builds no type names.
    TypeSpec intItems = P(I32T);
    TypeSpec stringItems = TypeSpec::String();
    // Element type of achieveStates, an array whose elements are integer lists themselves.
    TypeSpec intListItems = Sys(IntListName);
    TypeSpec girlItems = Game("girl");
    TypeSpec bossItems = Game("Boss");
    TypeSpec levelDataItems = Game("LevelData");
    TypeSpec skillItems = Game("SkillVo");
    TypeSpec skillPairItems = Sys(SkillPairName);
    TypeSpec itemPairItems = Sys(ItemPairName);

    // _items comes first, then _size and _version; ListOf fills them by these indexes.
    static LayoutPtr ListLayout(const char* name, TypeSpec items) {
        return MakeLayout(
            name, "", {{"_items", std::move(items)}, {"_size", P(I32T)}, {"_version", P(I32T)}});
    }
    static LayoutPtr DictLayout(const char* name, const char* comparer, const char* pairs) {
        std::vector<std::pair<const char*, TypeSpec>> members = {
            {"Version", P(I32T)}, {"Comparer", Sys(comparer)}, {"HashSize", P(I32T)}};
        // Without pairs the layout ends after three members, so an object made from it has no
        // index 3 to fill.
        if (pairs) {
            members.emplace_back("KeyValuePairs", Sys(pairs));
        }
        return MakeLayout(name, "", std::move(members));
    }
};

// Built on the first call and kept for the life of the program. Nothing changes the layouts
// afterwards, so many graphs can point at the same ones.
const Layouts& L() {
    static const Layouts layouts;
    return layouts;
}

// The bucket count the platform's dictionary has after adding count entries one by one.
int32_t HashSize(size_t count) {
    // An empty dictionary has no buckets. Entries relies on the same rule in the other direction
    // and takes 0 to mean empty, so this must not return 0 for a filled one.
    if (count == 0) {
        return 0;
    }
    // Tries odd divisors only and leaves evenness to the last line. It is called with 7 or more,
    // so small numbers such as 1 need no case of their own.
    auto isPrime = [](int64_t n) {
        for (int64_t d = 3; d * d <= n; d += 2) {
            if (n % d == 0) {
                return false;
            }
        }
        return n % 2 != 0;
    };
    int64_t size = 3;
    // Each step doubles the size, adds one and goes up by twos to the next prime. Counts 1 to 3
    // stay at 3; 4 needs 7; 8 needs 17, since 7 gives 15, which is not prime. Starting from an odd
    // number keeps the steps of two on odd ones.
    while (static_cast<size_t>(size) < count) {
        int64_t next = 2 * size + 1;
        while (!isPrime(next)) {
            next += 2;
        }
        size = next;
    }
    return static_cast<int32_t>(size);
}

// Builds the object graph for one save. The nodes belong to the graph, so the raw pointers used
// here need no deleting and stay good until the graph is cleared. Values are positional: each
// method follows the member order of its layout.
class Encoder {
public:
    Encoder(Graph& g, ArchiveCodec::Floats floats, std::vector<const char*>* replaced)
        : g_(g), floats_(floats), replaced_(replaced) {}

    Node* Game(const GameData& d) {
        ClassObject* o = g_.NewClass(L().gameData);
        o->values[0] = SkillDict(d.skillVo);
        o->values[1] = Player(d.playerVo.get());
        o->values[2] = Level(d.levelVo.get());
        o->values[3] = Audio(d.audioData.get());
        return o;
    }

private:
    // Under Floats::Finite, NaN and infinities give way to the fallback, and the member's name is
    // noted if the caller passed a list. Otherwise the value goes out unchanged. The names are
    // literals, so the stored pointers outlive the encoder; a name appears once per replaced
    // value, so it can repeat.
    Value F(float v, float fallback, const char* member) {
        if (floats_ == ArchiveCodec::Floats::Finite && !std::isfinite(v)) {
            if (replaced_) {
                replaced_->push_back(member);
            }
            v = fallback;
        }
        return Value::Single(v);
    }
    // A date the archive can hold; any other is refused, never masked into a different one.
    static Value D(engine::DateTime t, const char* member) {
        // Ticks beyond the limit could spill into the bits that hold the kind, so they stop the
        // save here. The throw ends the whole encode, not just this member.
        if (t.ticks < 0 || static_cast<uint64_t>(t.ticks) > DateTimeMaxTicks) {
            throw WriteError(std::string(member) + ": date-time ticks out of range (" +
                             std::to_string(t.ticks) + ")");
        }
        // The ticks go into the low 62 bits and the kind into the top two, where Date looks for
        // them.
        return Value::DateTime(static_cast<uint64_t>(t.ticks) |
                               (static_cast<uint64_t>(t.kind) << 62));
    }
    // Text the reader can take back: well-formed UTF-8, else refused with the member's name.
    Value Str(const std::optional<std::string>& s, const char* member) {
        // A missing string is written as null and an empty one as an empty string, so the two are
        // still distinct when read back.
        if (!s) {
            return Value::Null();
        }
        if (!IsValidUtf8(reinterpret_cast<const uint8_t*>(s->data()), s->size())) {
            throw WriteError(std::string(member) + ": a string that is not valid UTF-8");
        }
        return Value::Of(g_.NewString(*s));
    }
    Value Enum(const LayoutPtr& layout, int32_t v) {
        // The second argument is true for the value types: enums, dictionary pairs and LevelData.
        // They are stored inside their owner, not referenced.
        ClassObject* e = g_.NewClass(layout, true);
        e->values[0] = Value::Int32(v);
        return Value::Of(e);
    }

    // A List`1 whose _items array holds exactly its elements. Empty lists of one element type
    // share one empty array, as the platform's do.
    Value ListOf(const LayoutPtr& layout, ArrayObject* items, size_t size) {
        ClassObject* list = g_.NewClass(layout);
        list->values[0] = Value::Of(items);
        list->values[1] = Value::Int32(static_cast<int32_t>(size));
        // The version is set to the size, the number a list has after its elements were added one
        // at a time: 3 elements give _size 3 and _version 3.
        list->values[2] = Value::Int32(static_cast<int32_t>(size));
        return Value::Of(list);
    }
    ArrayObject* Items(const TypeSpec& type, size_t size, ArrayObject*& emptyCache) {
        // The cache is passed by reference, one pointer per element type, so two empty integer
        // lists share a node while an empty list of strings gets another. Filled lists get an
        // array of their own, since their elements are written into it.
        if (size == 0 && emptyCache) {
            return emptyCache;
        }
        ArrayObject* arr = g_.NewArray(type, static_cast<int32_t>(size));
        if (size == 0) {
            emptyCache = arr;
        }
        return arr;
    }

    Value Ints(const IntList& list) {
        if (!list) {
            return Value::Null();
        }
        ArrayObject* items = Items(L().intItems, list->size(), emptyInts_);
        for (size_t i = 0; i < list->size(); ++i) {
            items->values[i] = Value::Int32((*list)[i]);
        }
        return ListOf(L().intList, items, list->size());
    }

    // A null pointer in the list is written as a null element, not left out, so the positions and
    // the count stay the same.
    template <class T, class F>
    Value RecordList(const std::optional<std::vector<std::unique_ptr<T>>>& list,
                     const LayoutPtr& layout, const TypeSpec& element, ArrayObject*& emptyCache,
                     F encode) {
        if (!list) {
            return Value::Null();
        }
        ArrayObject* items = Items(element, list->size(), emptyCache);
        for (size_t i = 0; i < list->size(); ++i) {
            items->values[i] = (*list)[i] ? encode(*(*list)[i]) : Value::Null();
        }
        return ListOf(layout, items, list->size());
    }

    Value Girl(const girl& r) {
        ClassObject* o = g_.NewClass(L().girlLayout);
        // Assigned as one list, so the order must be that of girlLayout. A non-finite speedMul
        // falls back to 1, whereas the hp values of a Boss fall back to 0.
        o->values = {
            Value::Int32(r.id),     Value::Int32(r.value),   F(r.speedMul, 1.0f, "girl.speedMul"),
            Value::Int32(r.value2), Value::Boolean(r.isSex), Value::Int32(r.adTimes)};
        return Value::Of(o);
    }
    Value BossValue(const Boss& b) {
        ClassObject* o = g_.NewClass(L().boss);
        o->values = {Value::Int32(b.id),
                     Value::Int64(b.count),
                     Value::Int32(b.attTimes),
                     Value::Int64(b.time),
                     Value::Int32(b.dieWay),
                     F(b.hp, 0.0f, "Boss.hp"),
                     F(b.maxHp, 0.0f, "Boss.maxHp")};
        return Value::Of(o);
    }
    Value Skill(const SkillVo* s) {
        if (!s) {
            return Value::Null();
        }
        ClassObject* o = g_.NewClass(L().skill);
        o->values = {Str(s->id, "SkillVo.id"), Value::Int32(s->level),
                     D(s->lastApplyTime, "SkillVo.lastApplyTime")};
        return Value::Of(o);
    }
    Value Item(const ItemVo* item) {
        if (!item) {
            return Value::Null();
        }
        ClassObject* o = g_.NewClass(L().item);
        o->values = {Value::Int32(item->id),
                     Enum(L().itemState, static_cast<int32_t>(item->state))};
        return Value::Of(o);
    }

    // Shared by both dictionaries: key and value turn an entry's halves into archive values, and
    // value also receives null for an entry without a record. A missing dictionary is written as
    // null, an empty one as an object.
    template <class K, class V, class FK, class FV>
    Value Dict(const std::optional<OrderedDict<K, std::unique_ptr<V>>>& dict,
               const LayoutPtr& emptyLayout, const LayoutPtr& layout, const LayoutPtr& comparer,
               const LayoutPtr& pair, const TypeSpec& pairType, FK key, FV value) {
        if (!dict) {
            return Value::Null();
        }
        const bool empty = dict->empty();
        ClassObject* o = g_.NewClass(empty ? emptyLayout : layout);
        // Version gets the number of entries, as if each had been added once and nothing removed.
        o->values[0] = Value::Int32(static_cast<int32_t>(dict->size()));
        o->values[1] = Value::Of(g_.NewClass(comparer));
        o->values[2] = Value::Int32(HashSize(dict->size()));
        if (!empty) {
            ArrayObject* pairs = g_.NewArray(pairType, static_cast<int32_t>(dict->size()));
            size_t i = 0;
            // Pairs are written in the order of the dictionary, and Entries hands them out in
            // array order, so the order of entries survives a save and a load.
            for (const auto& [k, v] : *dict) {
                ClassObject* p = g_.NewClass(pair, true);
                p->values = {key(k), value(v.get())};
                pairs->values[i++] = Value::Of(p);
            }
            o->values[3] = Value::Of(pairs);
        }
        return Value::Of(o);
    }

    Value SkillDict(const std::optional<SkillVoDict>& dict) {
        return Dict(
            dict, L().skillDictEmpty, L().skillDict, L().stringComparer, L().skillPair,
            L().skillPairItems,
            [&](const std::string& k) { return Str(k, "GameData.skillVo (a key)"); },
            [&](const SkillVo* s) { return Skill(s); });
    }

    Value Player(const PlayerVo* p) {
        if (!p) {
            return Value::Null();
        }
        // The numbers below are positions in the player layout and have to agree with it one for
        // one. The decoder works by name and would report a shifted member only where the types
        // differ.
        ClassObject* o = g_.NewClass(L().player);
        auto& v = o->values;
        v[0] = Value::Int32(p->userGander);
        v[1] = Value::Int32(p->coin);
        v[2] = Value::Int64(p->sonsCount);
        v[3] = Value::Int64(p->accumuSonsCount);
        v[4] = Value::Int64(p->bossKillSonCount);
        v[5] = Value::Int64(p->clickSpawnSonCount);
        v[6] = Value::Int64(p->maxLiveSonCount);
        v[7] = F(p->levelRewardSpeed, 0.0f, "PlayerVo.levelRewardSpeed");
        v[8] = F(p->achiveRewardSpeedMul, 0.0f, "PlayerVo.achiveRewardSpeedMul");
        v[9] = F(p->rewardSpeedMul, 0.0f, "PlayerVo.rewardSpeedMul");
        v[10] = F(p->baseSpeedMul, 1.0f, "PlayerVo.baseSpeedMul");
        v[11] = F(p->rewardAttackMul, 0.0f, "PlayerVo.rewardAttackMul");
        v[12] = F(p->rewardCritDamageMul, 0.0f, "PlayerVo.rewardCritDamageMul");
        v[13] = F(p->rewardCritChance, 0.0f, "PlayerVo.rewardCritChance");
        v[14] = Value::Int32(p->clickHouseCount);
        v[15] = Value::Int32(p->clickAddCount);
        // When there is no array, v[16] stays as NewClass made it. The same goes for skillList at
        // 32 and alreadyOwnerProducts at 40.
        if (p->achieveStates) {
            ArrayObject* arr =
                g_.NewArray(L().intListItems, static_cast<int32_t>(p->achieveStates->size()));
            for (size_t i = 0; i < p->achieveStates->size(); ++i) {
                arr->values[i] = Ints((*p->achieveStates)[i]);
            }
            v[16] = Value::Of(arr);
        }
        v[17] = Ints(p->isOwnerAchieveIds);
        v[18] = Ints(p->isUnlockAchieveIds);
        v[19] = RecordList(p->girls, L().girlList, L().girlItems, emptyGirls_,
                           [&](const girl& r) { return Girl(r); });
        v[20] = Value::Int32(p->flashCount);
        v[21] = Value::Int32(p->flashMaxCount);
        v[22] = Enum(L().language, static_cast<int32_t>(p->selectLanguage));
        v[23] = Value::Boolean(p->Kai);
        v[24] = Value::Int32(p->Sex);
        v[25] = RecordList(p->recentBoss, L().bossList, L().bossItems, emptyBosses_,
                           [&](const Boss& b) { return BossValue(b); });
        v[26] = Value::Int32(p->killBossCount);
        v[27] = Value::Int32(p->autoKillBossCount);
        v[28] = Value::Int32(p->bossCount);
        v[29] = Value::Int32(p->secCritMaxTimes);
        v[30] = Value::Int32(p->secAttMaxTimes);
        v[31] = Value::Int32(p->TenTapMaxTimes);
        if (p->skillList) {
            ArrayObject* arr =
                g_.NewArray(L().skillItems, static_cast<int32_t>(p->skillList->size()));
            for (size_t i = 0; i < p->skillList->size(); ++i) {
                arr->values[i] = Skill((*p->skillList)[i].get());
            }
            v[32] = Value::Of(arr);
        }
        v[33] = Dict(
            p->itemVoDict, L().itemDictEmpty, L().itemDict, L().intComparer, L().itemPair,
            L().itemPairItems, [](int32_t k) { return Value::Int32(k); },
            [&](const ItemVo* item) { return Item(item); });
        v[34] = Ints(p->finishGuideIds);
        v[35] = Value::Int32(p->currentGuidId);
        v[36] = Value::Int32(p->currentGuideLevel);
        v[37] = D(p->lastShareTime, "PlayerVo.lastShareTime");
        v[38] = D(p->firstLoginTime, "PlayerVo.firstLoginTime");
        v[39] = Value::Int32(p->currentInstallDays);
        // The list may hold names that are missing. Str writes those as null, so the count matches
        // names.size().
        if (p->alreadyOwnerProducts) {
            const auto& names = *p->alreadyOwnerProducts;
            ArrayObject* items = Items(L().stringItems, names.size(), emptyStrings_);
            for (size_t i = 0; i < names.size(); ++i) {
                items->values[i] = Str(names[i], "PlayerVo.alreadyOwnerProducts");
            }
            v[40] = ListOf(L().stringList, items, names.size());
        }
        v[41] = Value::Int32(p->version);
        v[42] = Value::Int32(p->redDotId);
        v[43] = Value::Int64(p->lastQuitTime);
        return Value::Of(o);
    }

    Value Level(const LevelVo* l) {
        if (!l) {
            return Value::Null();
        }
        ClassObject* o = g_.NewClass(L().level);
        o->values[0] = Value::Int32(l->currentLevel);
        o->values[1] = Value::Int64(l->currentLevelBeginKillTime);
        o->values[2] = Value::Int64(l->currentLevelKillSonCount);
        o->values[3] = Value::Int64(l->currentLevelDamage);
        o->values[4] = Value::Int64(l->lastAttackCount);
        if (l->levelDatas) {
            const auto& datas = *l->levelDatas;
            ArrayObject* items = Items(L().levelDataItems, datas.size(), emptyLevels_);
            for (size_t i = 0; i < datas.size(); ++i) {
                // One inline object per level, made even when all its members are zero, because a
                // struct element has no null form.
                ClassObject* s = g_.NewClass(L().levelData, true);
                s->values = {Value::Int64(datas[i].deadSonCount),
                             Value::Boolean(datas[i].isRewarded),
                             Value::Boolean(datas[i].isAdRewrad), Value::Int64(datas[i].time)};
                items->values[i] = Value::Of(s);
            }
            o->values[5] = ListOf(L().levelDataList, items, datas.size());
        }
        return Value::Of(o);
    }

    Value Audio(const AudioData* a) {
        if (!a) {
            return Value::Null();
        }
        ClassObject* o = g_.NewClass(L().audio);
        // Both volumes fall back to 1 when they are not finite, so a broken number does not become
        // 0.
        o->values = {F(a->sFXvolume, 1.0f, "AudioData.sFXvolume"),
                     F(a->musicvolume, 1.0f, "AudioData.musicvolume")};
        return Value::Of(o);
    }

    Graph& g_;
    ArchiveCodec::Floats floats_;
    std::vector<const char*>* replaced_;
    // One shared empty array per element type, made when first needed. These point into the graph,
    // so an encoder must not be used after the graph is cleared; Encode makes a new one each time.
    ArrayObject* emptyInts_ = nullptr;
    ArrayObject* emptyStrings_ = nullptr;
    ArrayObject* emptyGirls_ = nullptr;
    ArrayObject* emptyBosses_ = nullptr;
    ArrayObject* emptyLevels_ = nullptr;
};

} // namespace

// Decodes with a temporary codec into a fresh GameData. The data is handed out only on success;
// after a failure result.data stays null and the two error fields tell why.
ArchiveReadResult ArchiveCodec::Read(std::span<const uint8_t> bytes) {
    ArchiveReadResult result;
    auto data = std::make_unique<GameData>();
    if (ArchiveCodec().Decode(bytes, *data, result.errorType, result.error)) {
        result.data = std::move(data);
    }
    return result;
}

// A one-off save with a temporary codec. Callers that save often can keep a codec and use Encode,
// which reuses the graph and the writer.
void ArchiveCodec::Write(const GameData& data, std::vector<uint8_t>& out, Floats floats,
                         std::vector<const char*>* replaced) {
    ArchiveCodec().Encode(data, out, floats, replaced);
}

// Works in two stages: the reader turns the bytes into a graph, then DecodeGame copies the graph
// into the records of into, reusing those it finds. A failure in the second stage can leave into
// partly overwritten, so after false its contents should not be used.
bool ArchiveCodec::Decode(std::span<const uint8_t> bytes, GameData& into, std::string& errorType,
                          std::string& error) {
    if (!Reader::Read(bytes, graph_, error)) {
        errorType = "SerializationException";
        return false;
    }
    const Node* root = graph_.root;
    // The root's class is checked by name before into is touched, so an archive of something else
    // leaves the caller's data as it was.
    if (root->kind != NodeKind::Class ||
        static_cast<const ClassObject*>(root)->layout->name != "GameData") {
        errorType = "WrongRootType";
        if (root->kind == NodeKind::Class) {
            const auto& layout = *static_cast<const ClassObject*>(root)->layout;
            // An empty library name means the system library, so the message spells that one out.
            error = "the archive's root object is " + std::string(layout.name) + " (" +
                    (layout.library.empty() ? std::string(M_LIB) : std::string(layout.library)) +
                    "), not GameData";
        } else {
            error = std::string("the archive's root object is ") +
                    (root->kind == NodeKind::String ? "a string" : "an array") + ", not GameData";
        }
        graph_.Clear();
        return false;
    }
    // Every value of a well-formed archive takes at least a byte of it; the margin covers the
    // shared empty arrays the platform's serializer writes.
    valuesLeft = bytes.size() + 4096;
    bool decoded = true;
    try {
        DecodeGame(*static_cast<const ClassObject*>(root), into);
    } catch (const DecodeError& e) {
        errorType = "SerializationException";
        error = e.what();
        decoded = false;
    }
    // The graph is not needed past the decode; its memory stays for the next one.
    graph_.Clear();
    return decoded;
}

void ArchiveCodec::Encode(const GameData& data, std::vector<uint8_t>& out, Floats floats,
                          std::vector<const char*>* replaced) {
    // Needed although Encode clears at its end: a refused string or date throws past that last
    // line and leaves its nodes behind, and this removes them before the next save.
    graph_.Clear();
    Encoder encoder(graph_, floats, replaced);
    // The whole graph is built before the writer starts, so when the encoder refuses a value, out
    // has not been touched yet.
    writer_.Write(*encoder.Game(data), out);
    graph_.Clear();
}
