// The object table: one slot per live object, reused with a new generation after a destroy.
#include "engine/scene/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

// Gives each object a slot index and a generation, which together form its id. Destroying an
// object empties its slot and puts the index on the free list; the next registration reuses it
// under a higher generation, so ids held from before stop matching.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

std::vector<Slot> g_slots;
std::vector<uint32_t> g_free;
uint32_t g_live = 0;

ObjectId Register(Object* object) {
    uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        index = static_cast<uint32_t>(g_slots.size());
        g_slots.push_back({});
    }
    Slot& slot = g_slots[index];
    slot.object = object;
    // If slot 3 was last used with generation 1, its next object gets {3, 2}, and a handle still
    // holding {3, 1} reads as null.
    if (++slot.generation == 0) {
        slot.generation = 1; // generation 0 means "no object"
    }
    ++g_live;
    return {index, slot.generation};
}

} // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&) : id_(Register(this)) {}

Object::~Object() {
    assert(id_.index < g_slots.size() && g_slots[id_.index].object == this &&
           "object table out of step");
    g_slots[id_.index].object = nullptr;
    g_free.push_back(id_.index);
    --g_live;
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0 || id.index >= g_slots.size()) {
        return nullptr;
    }
    const Slot& slot = g_slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t Object::LiveCount() {
    return g_live;
}

} // namespace engine
