// A component's place in a registry list (cameras, drawables, colliders). Copying a component
// must not copy its place: a copy starts unlisted and lists itself when attached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ListSlot {
    size_t index = SIZE_MAX;
    uint32_t serial = 0;

    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }

    // Adds `item` at the end of `list`; `serialCounter` numbers items in creation order.
    template <class T>
    void Join(std::vector<T*>& list, T* item, uint32_t& serialCounter) {
        index = list.size();
        serial = ++serialCounter;
        list.push_back(item);
    }
    // Swap-removes the item; `slotOf` gives the slot of another item of the list.
    template <class T, class SlotOf>
    void Leave(std::vector<T*>& list, SlotOf slotOf) {
        if (index == SIZE_MAX) {
            return;
        }
        T* last = list.back();
        list[index] = last;
        slotOf(*last).index = index;
        list.pop_back();
        index = SIZE_MAX;
    }
};

} // namespace engine
